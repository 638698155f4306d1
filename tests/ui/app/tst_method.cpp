// The order of the exposure steps through the window: "Метод" in the work
// area's menu before an experiment (three methods and the adaptive method's
// length), the administrator's fixed method and length, the journal of a
// random order and its results opened again.

#include "../flow/FlowDriver.h"
#include "TestSupport.h"
#include "adaptive/AdaptiveCount.h"
#include "journal/JournalCollector.h"
#include "journal/JournalReader.h"
#include "params/ExposureMethod.h"
#include "params/ParameterRules.h"
#include "platform/Conversions.h"
#include "platform/NumberDialog.h"
#include "report/ReportJournals.h"
#include "results/ResultsFit.h"
#include "shown/AdaptiveRows.h"
#include "trial/ExposureOrder.h"
#include "trial/WorkArea.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <optional>

using namespace TestSupport;

namespace {

// The "Метод" submenu the work area's menu would hold now; none when it
// holds none.
QMenu* methodMenu(FormView& f, QMenu& menu) {
    menu.clear();
    f.window.workArea().fillMenu(menu);
    for (QAction* item : menu.actions())
        if (item->menu() && item->menu()->objectName() == u"menuMethod")
            return item->menu();
    return nullptr;
}

// Its items as "name" or "name (checked)", a separator as "—".
QStringList itemsOf(QMenu* methods) {
    QStringList items;
    for (QAction* item : methods->actions())
        items << (item->isSeparator()
                      ? QStringLiteral("—")
                      : item->text() +
                            (item->isChecked() ? QStringLiteral(" (checked)") : QString()));
    return items;
}

const QStringList kMethodNames{"по возрастанию", "в случайном порядке", "адаптивный (QUEST+)"};
const QList<ExposureMethod> kMethods{ExposureMethod::Ascending, ExposureMethod::Random,
                                     ExposureMethod::Adaptive};

// The submenu's items with the method `checked` (its index) checked.
QStringList submenuItems(int checked) {
    QStringList items;
    for (int i = 0; i < kMethodNames.size(); ++i)
        items << kMethodNames[i] + (i == checked ? QStringLiteral(" (checked)") : QString());
    return items << QStringLiteral("—") << QStringLiteral("Длина серии…");
}

// Answers number dialogs from a queue (none: cancelled) and keeps what each
// was asked.
struct NumberAnswerer {
    std::deque<std::optional<int>> answers;
    QList<NumberDialog::Request> asked;
    NumberDialog::Handler handler() {
        return [this](const NumberDialog::Request& request) {
            asked << request;
            if (answers.empty()) {
                QTest::qFail("a number dialog with no answer left", __FILE__, __LINE__);
                return std::optional<int>();
            }
            const std::optional<int> answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

// The window as main() sets it up from the administrator's settings.
WindowOptions administratorsWindow() {
    WindowOptions window;
    TakeMethodSettings(window, ExperimentMethodSettings());
    return window;
}

void choose(QMenu* methods, const QString& objectName) {
    for (QAction* item : methods->actions())
        if (item->objectName() == objectName)
            item->trigger();
}

// Each subject's (series') steps as its journal holds them.
std::vector<std::vector<std::int16_t>> stepsOf(const Journal& j, int subjects) {
    std::vector<std::vector<std::int16_t>> steps{std::size_t(subjects)};
    for (const JournalTrial& t : j.trials)
        steps[std::size_t(t.record.subject - 1)].push_back(std::int16_t(t.record.step));
    return steps;
}

// Answers that depend on the trial's step and its number there alone.
void runSubject(FormView& f) {
    ExperimentState& s = f.state;
    const std::int32_t total = StepCount(s.Params) * s.Params.trialsPerStep;
    for (std::int32_t i = 0; i < total; ++i)
        FlowDriver::trial(f, (s.ExposureStep * 3 + s.TrialNo) % 4 < 2);
}

} // namespace

class TestMethod : public QObject {
    Q_OBJECT
    QTemporaryDir config;
    QTemporaryDir data;

    void writeSettings(const QByteArray& text) {
        QDir().mkpath(config.path() + "/perception");
        QFile ini(config.path() + "/perception/perception.conf");
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }

private slots:
    void initTestCase() {
        // The system's settings are read from here: the path is taken once.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    }
    void cleanup() { QFile::remove(config.path() + "/perception/perception.conf"); }

    // What the administrator writes, read by one function; whatever it does
    // not understand leaves the default.
    void settings_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("adaptiveTrials");
        QTest::newRow("no file") << QByteArray() << "ascending" << true << 90;
        QTest::newRow("random, fixed")
            << QByteArray("[experiment]\nmethod=random\nchoose=false\n") << "random" << false << 90;
        QTest::newRow("random, a choice")
            << QByteArray("[experiment]\nmethod=random\n") << "random" << true << 90;
        QTest::newRow("ascending, fixed")
            << QByteArray("[experiment]\nmethod=ascending\nchoose=false\n") << "ascending" << false
            << 90;
        QTest::newRow("capitals and blanks")
            << QByteArray("[experiment]\nmethod = Random \nchoose = FALSE\n") << "random" << false
            << 90;
        QTest::newRow("garbage") << QByteArray("[experiment]\nmethod=shuffled\nchoose=maybe\n")
                                 << "ascending" << true << 90;
        QTest::newRow("numbers") << QByteArray("[experiment]\nmethod=1\nchoose=2\n") << "ascending"
                                 << true << 90;
        QTest::newRow("another section")
            << QByteArray("[journal]\nmethod=random\nchoose=false\n") << "ascending" << true << 90;
        QTest::newRow("beside the collection folder")
            << QByteArray("[journal]\ncollect=/mnt/lab\n[experiment]\nmethod=random\n") << "random"
            << true << 90;
        QTest::newRow("not an ini file")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "ascending" << true << 90;
        QTest::newRow("adaptive, its length")
            << QByteArray("[experiment]\nmethod=adaptive\nadaptive_trials=120\n") << "adaptive"
            << true << 120;
        // The length's bounds hold; outside them, or not a whole number, the default.
        for (const auto& [text, trials] :
             std::initializer_list<std::pair<const char*, int>>{{"20", 20},
                                                                {"400", 400},
                                                                {" 64 ", 64},
                                                                {"19", 90},
                                                                {"401", 90},
                                                                {"-90", 90},
                                                                {"90.5", 90},
                                                                {"ninety", 90},
                                                                {"", 90}})
            QTest::addRow("adaptive_trials=%s", text)
                << QByteArray("[experiment]\nmethod=adaptive\nadaptive_trials=") + text + "\n"
                << "adaptive" << true << trials;
    }
    void settings() {
        QFETCH(QByteArray, file);
        QFETCH(QString, method);
        QFETCH(bool, choose);
        QFETCH(int, adaptiveTrials);
        if (!file.isEmpty())
            writeSettings(file);
        const MethodSettings read = ExperimentMethodSettings();
        QCOMPARE(MethodKey(read.method), method);
        QCOMPARE(MethodOfKey(method), std::optional(read.method));
        QCOMPARE(read.choose, choose);
        QCOMPARE(read.adaptiveTrials, adaptiveTrials);
        if (file.contains("collect="))
            QCOMPARE(CollectionFolder(), QStringLiteral("/mnt/lab"));
    }

    // "Метод" before an experiment only; the choice holds for both series;
    // the journal has each series' own order and opens with the same table.
    void chosenInTheMenu() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        QMenu* methods = methodMenu(f, menu);
        QVERIFY(methods);
        QCOMPARE(methods->title(), QStringLiteral("Метод"));
        QCOMPARE(itemsOf(methods), submenuItems(0));
        choose(methods, QStringLiteral("actMethodRandom"));
        FlowDriver::chooseForm(f, false);
        methods = methodMenu(f, menu);
        QVERIFY(methods);
        QCOMPARE(itemsOf(methods), submenuItems(1));
        FlowDriver::Parameters p;
        p.maxExposure = QStringLiteral("330");
        p.trials = QStringLiteral("3");
        FlowDriver::startSeries(f, p);
        QVERIFY(!methodMenu(f, menu));
        runSubject(f);
        QCOMPARE(f.state.Flow, FlowState::SecondSeriesParameters);
        QVERIFY(!methodMenu(f, menu));
        // Too late to change: the second series keeps the first's method
        // and length.
        f.controller.setExposureMethod(ExposureMethod::Ascending);
        f.controller.setAdaptiveTrials(250);
        FlowDriver::startSeries(f, p);
        QCOMPARE(f.state.Params.method, ExposureMethod::Random);
        QCOMPARE(f.state.Params.adaptiveTrials, kDefaultAdaptiveTrials);
        runSubject(f);
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        const QList<QStringList> table = gridTexts(f);

        const JournalReading reading = ReadJournal(f.controller.journal().trialPath());
        QVERIFY(reading.journal);
        const Journal& j = *reading.journal;
        QCOMPARE(int(j.series.size()), 2);
        for (const JournalSeries& s : j.series)
            QCOMPARE(s.record.params.method, ExposureMethod::Random);
        const auto steps = stepsOf(j, 2);
        const QUuid run = f.controller.journal().runId();
        QCOMPARE(steps[0], SeriesSteps(j.series[0].record.params, run, 1));
        QCOMPARE(steps[1], SeriesSteps(j.series[1].record.params, run, 2));
        QVERIFY(steps[0] != steps[1]);

        // The results name the method; the fit window and the report say it.
        const QString line = QStringLiteral("Порядок экспозиций: в случайном порядке");
        QCOMPARE(MethodsLine(*f.controller.shown()), line);
        QCOMPARE(ReportFromShown(*f.controller.shown(), {kNoSubject, kNoSubject}).method, line);
        fx.recorder.clear();

        // Opened again: the same table.
        const QString path = f.controller.journal().trialPath();
        f.btClose6->click();
        QVERIFY(f.controller.OpenJournals({path}));
        QCOMPARE(gridTexts(f), table);
        QCOMPARE(MethodsLine(*f.controller.shown()), line);
    }

    // The adaptive method through the window: each series (subject) runs its
    // length, every step the choice of an engine fed the answers so far, a
    // group's each subject from a uniform prior; the journal records the
    // method and length, and opened again gives the same state and counts.
    void adaptiveRunsItsLength_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("minExposure");
        QTest::addColumn<QString>("maxExposure");
        QTest::newRow("individual, 20, 55..990") << false << 20 << "55"
                                                 << "990";
        QTest::newRow("group of three, 23, 110..660") << true << 23 << "110"
                                                      << "660";
    }
    void adaptiveRunsItsLength() {
        QFETCH(bool, group);
        QFETCH(int, length);
        QFETCH(QString, minExposure);
        QFETCH(QString, maxExposure);
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        f.controller.setExposureMethod(ExposureMethod::Adaptive);
        // The length is held within its bounds.
        QCOMPARE(f.controller.adaptiveTrials(), kDefaultAdaptiveTrials);
        f.controller.setAdaptiveTrials(kMinAdaptiveTrials - 1);
        QCOMPARE(f.controller.adaptiveTrials(), kMinAdaptiveTrials);
        f.controller.setAdaptiveTrials(kMaxAdaptiveTrials + 1);
        QCOMPARE(f.controller.adaptiveTrials(), kMaxAdaptiveTrials);
        f.controller.setAdaptiveTrials(length);
        QCOMPARE(f.controller.adaptiveTrials(), length);
        FlowDriver::Parameters p;
        p.group = group;
        p.minExposure = minExposure;
        p.maxExposure = maxExposure;
        p.trials = QStringLiteral("5");
        FlowDriver::chooseForm(f, group);
        const int subjects = group ? 3 : 2;
        ExperimentState& s = f.state;
        std::vector<std::vector<std::int16_t>> steps{std::size_t(subjects)};
        for (int k = 0; k < subjects; ++k) {
            if (!group || k == 0)
                FlowDriver::startSeries(f, p);
            else
                f.lbOk4->click();
            QCOMPARE(s.Params.method, ExposureMethod::Adaptive);
            QCOMPARE(s.Params.adaptiveTrials, length);
            QuestPlus reference(AdaptiveStart(s.Params));
            for (int i = 0; i < length; ++i) {
                QCOMPARE(f.state.Flow, FlowState::Ready);
                const int step = s.ExposureStep;
                QCOMPARE(step, reference.NextStep());
                steps[std::size_t(k)].push_back(std::int16_t(step));
                const bool right = (step * 5 + i * 3 + k) % 7 < step / 3 + 2;
                reference.Record(step, right);
                FlowDriver::trial(f, right);
            }
            QCOMPARE(s.SubjectNo, k + 1);
            QCOMPARE(f.state.Flow, group    ? FlowState::AnotherSubject
                                   : k == 0 ? FlowState::SecondSeriesParameters
                                            : FlowState::ResultsQuestion);
        }
        if (group)
            f.btClose4->click();
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        const ShownResultsPtr live = f.controller.shown();
        QVERIFY(live);

        const QString path = f.controller.journal().trialPath();
        const JournalReading reading = ReadJournal(path);
        QVERIFY(reading.journal);
        const Journal& j = *reading.journal;
        QCOMPARE(int(j.series.size()), group ? 1 : 2);
        for (const JournalSeries& series : j.series) {
            QCOMPARE(series.record.params.method, ExposureMethod::Adaptive);
            QCOMPARE(series.record.params.adaptiveTrials, length);
        }
        QCOMPARE(stepsOf(j, subjects), steps);
        QCOMPARE(int(live->rows.size()), subjects);
        for (int k = 0; k < subjects; ++k) {
            const ShownRow& row = live->rows[std::size_t(k)];
            int trials = 0;
            for (const StepCounts& c : row.counts) {
                const auto at = std::count(steps[std::size_t(k)].begin(),
                                           steps[std::size_t(k)].end(), std::int16_t(c.step));
                QCOMPARE(c.trials, int(at));
                QCOMPARE(exact(live->state.ResultMatrix[std::size_t(k)][std::size_t(c.step)]),
                         exact(double(c.right) / c.trials));
                trials += c.trials;
            }
            QCOMPARE(trials, length);
        }

        // Opened again: the same state, rows and table.
        const QList<QStringList> table = gridTexts(f);
        f.btClose6->click();
        QVERIFY(f.controller.OpenJournals({path}));
        const ShownResultsPtr replayed = f.controller.shown();
        QVERIFY(replayed && replayed != live);
        QCOMPARE(replayed->state.ResultMatrix, live->state.ResultMatrix);
        QCOMPARE(replayed->state.SubjectNo, live->state.SubjectNo);
        QCOMPARE(replayed->state.ExposureStep, live->state.ExposureStep);
        QCOMPARE(replayed->state.TrialNo, live->state.TrialNo);
        QCOMPARE(replayed->state.StepsDone, live->state.StepsDone);
        QCOMPARE(replayed->state.Params.method, ExposureMethod::Adaptive);
        QCOMPARE(replayed->state.Params.adaptiveTrials, length);
        QCOMPARE(int(replayed->rows.size()), subjects);
        for (int k = 0; k < subjects; ++k)
            QCOMPARE(replayed->rows[std::size_t(k)].counts, live->rows[std::size_t(k)].counts);
        QCOMPARE(gridTexts(f), table);
        QCOMPARE(MethodsLine(*replayed), QStringLiteral("Порядок экспозиций: адаптивный (QUEST+)"));

        // The fit window of the journal opened again: each row's posterior,
        // that of an engine fed the row's answers, beside its fit; two series
        // compared by the likelihood ratio, its test named.
        f.window.fit().windowAction()->trigger();
        auto* window = f.window.findChild<QDialog*>(QStringLiteral("fmFit"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        const QStringList lines = TestSupport::TreeTexts(*window->findChild<QTreeWidget*>("tvFit"));
        for (int k = 0; k < subjects; ++k) {
            QuestPlus engine(AdaptiveStart(replayed->rows[std::size_t(k)].params()));
            for (const TrialRecord& t : replayed->rows[std::size_t(k)].trials)
                engine.Record(t.step, t.right);
            const QList<FitFigure> posterior =
                PosteriorFigures(engine.Summary(), DecimalSeparator());
            QVERIFY(!posterior.isEmpty());
            for (const FitFigure& figure : posterior)
                QVERIFY2(lines.contains(figure.name + QStringLiteral(": ") + figure.value),
                         qPrintable(figure.name + QStringLiteral(": ") + figure.value));
        }
        const RowsVerdict verdict = VerdictOf(*replayed);
        if (!group) {
            QCOMPARE(verdict.test, VerdictTest::LikelihoodRatio);
            const FitFigure named = VerdictFigure(verdict, DecimalSeparator());
            QVERIFY2(lines.contains(named.name + QStringLiteral(": ") + named.value),
                     qPrintable(lines.join(u'\n')));
            QVERIFY(named.value.contains(QStringLiteral("χ²")) ||
                    named.name.contains(QStringLiteral("правдоподобия")) ||
                    named.value.contains(QStringLiteral("правдоподобия")));
        }
        window->close();
    }

    // The three methods and the length, before an experiment only (the form
    // choice, the parameters); the check marks follow the choice, and the
    // parameters at "Далее" hold the method checked. Chosen nothing, the
    // window is as it always was: ascending.
    void submenu_data() {
        QTest::addColumn<QStringList>("chosen"); // the items triggered, in turn
        QTest::addColumn<int>("checked");        // the method then checked
        QTest::addColumn<bool>("group");
        QTest::newRow("nothing chosen") << QStringList{} << 0 << false;
        QTest::newRow("nothing chosen, group") << QStringList{} << 0 << true;
        QTest::newRow("random") << QStringList{"actMethodRandom"} << 1 << false;
        QTest::newRow("adaptive") << QStringList{"actMethodAdaptive"} << 2 << false;
        QTest::newRow("adaptive, group") << QStringList{"actMethodAdaptive"} << 2 << true;
        QTest::newRow("adaptive, then ascending")
            << QStringList{"actMethodAdaptive", "actMethodAscending"} << 0 << false;
        QTest::newRow("random, then adaptive")
            << QStringList{"actMethodRandom", "actMethodAdaptive"} << 2 << true;
        QTest::newRow("adaptive twice")
            << QStringList{"actMethodAdaptive", "actMethodAdaptive"} << 2 << false;
    }
    void submenu() {
        QFETCH(QStringList, chosen);
        QFETCH(int, checked);
        QFETCH(bool, group);
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        QMenu* methods = methodMenu(f, menu);
        QVERIFY(methods);
        QStringList names;
        for (QAction* item : methods->actions())
            names << item->objectName();
        QCOMPARE(names, (QStringList{"actMethodAscending", "actMethodRandom", "actMethodAdaptive",
                                     "", "actAdaptiveTrials"}));
        for (const QString& name : chosen) {
            choose(methods, name);
            methods = methodMenu(f, menu);
            QVERIFY(methods);
        }
        QCOMPARE(itemsOf(methods), submenuItems(checked));
        QCOMPARE(f.controller.exposureMethod(), kMethods[checked]);
        FlowDriver::chooseForm(f, group);
        methods = methodMenu(f, menu);
        QVERIFY(methods);
        QCOMPARE(itemsOf(methods), submenuItems(checked));
        FlowDriver::Parameters p;
        p.group = group;
        FlowDriver::startSeries(f, p);
        QVERIFY(!methodMenu(f, menu));
        QCOMPARE(f.state.Params.method, kMethods[checked]);
        QCOMPARE(f.state.Params.adaptiveTrials, kDefaultAdaptiveTrials);
        QCOMPARE(fx.recorder.messages, QStringList());
    }

    // "Длина серии…" asks through the number dialog, from 20 to 400 at the
    // length held now (the administrator's, or the one typed before); a
    // number confirmed is taken, a cancel keeps the length as it was, and
    // "Далее" of an adaptive experiment takes the length.
    void lengthThroughTheDialog_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QList<int>>("answers"); // 0: cancelled
        QTest::addColumn<QList<int>>("offered"); // what each dialog opened at
        QTest::addColumn<int>("taken");
        QTest::newRow("typed") << QByteArray() << QList<int>{150} << QList<int>{90} << 150;
        QTest::newRow("cancelled") << QByteArray() << QList<int>{0} << QList<int>{90} << 90;
        QTest::newRow("typed, then cancelled")
            << QByteArray() << QList<int>{200, 0} << QList<int>{90, 200} << 200;
        QTest::newRow("the bounds")
            << QByteArray() << QList<int>{20, 400} << QList<int>{90, 20} << 400;
        QTest::newRow("the administrator's length, cancelled")
            << QByteArray("[experiment]\nadaptive_trials=64\n") << QList<int>{0} << QList<int>{64}
            << 64;
        QTest::newRow("the administrator's length, typed over")
            << QByteArray("[experiment]\nmethod=adaptive\nadaptive_trials=64\n") << QList<int>{300}
            << QList<int>{64} << 300;
    }
    void lengthThroughTheDialog() {
        QFETCH(QByteArray, settings);
        QFETCH(QList<int>, answers);
        QFETCH(QList<int>, offered);
        QFETCH(int, taken);
        if (!settings.isEmpty())
            writeSettings(settings);
        NumberAnswerer numbers;
        for (const int answer : answers)
            numbers.answers.push_back(answer ? std::optional(answer) : std::nullopt);
        Seams seams = UnexpectedSeams();
        seams.number = numbers.handler();
        const WindowOptions window = administratorsWindow();
        FormFixture fx(seams, window.experiment, window.chooseMethod);
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        for (int i = 0; i < answers.size(); ++i) {
            // The dialog from the form choice and from the parameters alike.
            if (i == 1)
                FlowDriver::chooseForm(f, true);
            QMenu* methods = methodMenu(f, menu);
            QVERIFY(methods);
            choose(methods, QStringLiteral("actAdaptiveTrials"));
        }
        QCOMPARE(int(numbers.asked.size()), int(answers.size()));
        for (int i = 0; i < answers.size(); ++i) {
            const NumberDialog::Request& asked = numbers.asked[i];
            QCOMPARE(asked.title, QStringLiteral("Длина серии"));
            QCOMPARE(asked.label,
                     QStringLiteral("Опытов в серии адаптивного метода (от 20 до 400):"));
            QCOMPARE(asked.min, 20);
            QCOMPARE(asked.max, 400);
            QCOMPARE(asked.value, offered[i]);
        }
        QCOMPARE(f.controller.adaptiveTrials(), taken);
        QMenu* methods = methodMenu(f, menu);
        QVERIFY(methods);
        choose(methods, QStringLiteral("actMethodAdaptive"));
        FlowDriver::Parameters p;
        p.group = true;
        FlowDriver::startExperiment(f, p);
        QCOMPARE(f.state.Params.method, ExposureMethod::Adaptive);
        QCOMPARE(f.state.Params.adaptiveTrials, taken);
        QCOMPARE(fx.recorder.messages, QStringList());
    }

    // With no seam of its own the window asks through Qt's input dialog,
    // held to 20..400 and opened at the length held: a number confirmed is
    // taken, a cancel keeps the length.
    void lengthThroughTheRealDialog_data() {
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("taken");
        QTest::newRow("confirmed") << 137 << true << 137;
        QTest::newRow("cancelled") << 137 << false << 90;
        QTest::newRow("the least") << 20 << true << 20;
    }
    void lengthThroughTheRealDialog() {
        QFETCH(int, typed);
        QFETCH(bool, confirmed);
        QFETCH(int, taken);
        Seams seams = UnexpectedSeams();
        seams.number = nullptr;
        FormFixture fx(seams);
        fx.show();
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        QMenu* methods = methodMenu(f, menu);
        QVERIFY(methods);
        int minimum = 0, maximum = 0, offered = 0;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            minimum = dialog->intMinimum();
            maximum = dialog->intMaximum();
            offered = dialog->intValue();
            dialog->setIntValue(typed);
            answered = true;
            confirmed ? dialog->accept() : dialog->reject();
        });
        choose(methods, QStringLiteral("actAdaptiveTrials"));
        QVERIFY(answered);
        QCOMPARE(minimum, 20);
        QCOMPARE(maximum, 400);
        QCOMPARE(offered, 90);
        QCOMPARE(f.controller.adaptiveTrials(), taken);
    }

    // The administrator's adaptive method with its length and no choice:
    // no submenu, and "Далее" of either form holds the method and length.
    void adaptiveFixedByTheAdministrator_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("trials");
        QTest::addColumn<bool>("group");
        const QByteArray fixed(
            "[experiment]\nmethod=adaptive\nadaptive_trials=120\nchoose=false\n");
        QTest::newRow("individual") << fixed << 120 << false;
        QTest::newRow("group") << fixed << 120 << true;
        QTest::newRow("no length given")
            << QByteArray("[experiment]\nchoose=false\nmethod=adaptive\n") << 90 << true;
        QTest::newRow("a length out of bounds")
            << QByteArray("[experiment]\nmethod=adaptive\nchoose=no\nadaptive_trials=4000\n") << 90
            << false;
    }
    void adaptiveFixedByTheAdministrator() {
        QFETCH(QByteArray, settings);
        QFETCH(int, trials);
        QFETCH(bool, group);
        writeSettings(settings);
        const WindowOptions window = administratorsWindow();
        FormFixture fx(UnexpectedSeams(), window.experiment, window.chooseMethod);
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        QVERIFY(!methodMenu(f, menu));
        FlowDriver::chooseForm(f, group);
        QVERIFY(!methodMenu(f, menu));
        FlowDriver::Parameters p;
        p.group = group;
        FlowDriver::startSeries(f, p);
        QCOMPARE(f.state.Params.method, ExposureMethod::Adaptive);
        QCOMPARE(f.state.Params.adaptiveTrials, trials);
        QVERIFY(!methodMenu(f, menu));
        QCOMPARE(fx.recorder.messages, QStringList());
    }

    // The administrator's fixed method: no choice, every series random.
    void fixedByTheAdministrator() {
        writeSettings("[experiment]\nmethod=random\nchoose=false\n");
        const WindowOptions window = administratorsWindow();
        FormFixture fx(UnexpectedSeams(), window.experiment, window.chooseMethod);
        FormView& f = fx.f();
        fx.recorder.clear();
        QMenu menu;
        QVERIFY(!methodMenu(f, menu));
        FlowDriver::chooseForm(f, true);
        QVERIFY(!methodMenu(f, menu));
        FlowDriver::Parameters p;
        p.group = true;
        p.minExposure = QStringLiteral("110");
        p.maxExposure = QStringLiteral("440");
        p.trials = QStringLiteral("2");
        FlowDriver::startSeries(f, p);
        for (int k = 0; k < 3; ++k) {
            if (k)
                f.lbOk4->click();
            runSubject(f);
            QCOMPARE(f.state.Flow, FlowState::AnotherSubject);
        }
        const JournalReading reading = ReadJournal(f.controller.journal().trialPath());
        QVERIFY(reading.journal);
        const ExperimentParameters& params = reading.journal->series.front().record.params;
        QCOMPARE(params.method, ExposureMethod::Random);
        const auto steps = stepsOf(*reading.journal, 3);
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(steps[std::size_t(k - 1)],
                     SeriesSteps(params, f.controller.journal().runId(), k));
        QVERIFY(steps[0] != steps[1] && steps[1] != steps[2]);
    }

    // By default nothing is named: results of the ascending order look as
    // they always did.
    void ascendingIsNotNamed() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        FlowDriver::Parameters p;
        p.group = true;
        FlowDriver::startExperiment(f, p);
        runSubject(f);
        f.btClose4->click();
        QVERIFY(f.controller.shown());
        QCOMPARE(f.controller.shown()->method, ExposureMethod::Ascending);
        QVERIFY(MethodsLine(*f.controller.shown()).isEmpty());
        QVERIFY(ReportFromShown(*f.controller.shown(), {kNoSubject, kNoSubject}).method.isEmpty());
    }
};

QTEST_MAIN(TestMethod)
#include "tst_method.moc"
