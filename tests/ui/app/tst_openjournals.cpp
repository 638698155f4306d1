// Trial journals opened again in the window: by the command line's files or
// through the file dialog (Ctrl+O, "Открыть записи…"), one journal shown as
// its experiment showed it, several of a group merged, a bad file told while
// the screen stays; Ctrl+O refused while an experiment is under way; and each
// subject's journal handed to a lab's collection folder.

#include "../flow/FlowDriver.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "fit/PsychometricFit.h"
#include "journal/JournalCollector.h"
#include "journal/JournalReader.h"
#include "journal/JournalTexts.h"
#include "results/ComparisonTest.h"
#include "results/ResultsFit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using TestSupport::contents;

// What the operator reads of a copy that failed: that it failed, and when
// it is tried again.
const QString kCollectFailure = QStringLiteral("Журнал не скопирован в общую папку");
const QString kCollectRetried = QStringLiteral("при следующем запуске программы");

// What an experiment showed at its end: the table, the messages from the
// table on, and the graph after "Показать график ?".
struct Shown {
    QList<QStringList> table;
    QStringList messages;
    QList<QImage> graphs;
    QString trialPath;
    QString runId;
    qsizetype series = 0; // the series' parameters kept
};

enum class Run { Individual, IndividualCutShort, Group, GroupCutShort };

} // namespace

Q_DECLARE_METATYPE(Run)

class TestOpenJournals : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> data;
    QString folder() const { return data->path() + QStringLiteral("/perception"); }

    // A window of its own, shown, with the test's file dialogs.
    struct Window {
        TestSupport::FormFixture fixture;
        QStringList dialogFolders; // where each open dialog started
        std::deque<QStringList> chosen;
        QString savePath;
        explicit Window(Seams seams, ExperimentOptions options = timed())
            : fixture(std::move(seams), std::move(options)) {
            fixture.recorder.clear(); // the reminder
            fixture.show();
        }
        FormView& f() { return fixture.f(); }
        QStringList& messages() { return fixture.recorder.messages; }
        static ExperimentOptions timed() {
            ExperimentOptions o;
            o.path = ExposurePathRequest::Timed;
            return o;
        }
    };
    std::unique_ptr<Window> makeWindow(ExperimentOptions options = Window::timed()) {
        Seams seams = TestSupport::UnexpectedSeams();
        auto w = std::make_unique<Window>(seams, std::move(options));
        return w;
    }
    // One whose file dialogs answer from its lists.
    std::unique_ptr<Window> dialogWindow() {
        auto holder = std::make_shared<Window*>(nullptr);
        Seams seams = TestSupport::UnexpectedSeams();
        seams.openFileNames = [holder](const QString&, const QString& start, const QStringList&,
                                       const FileDialog::Hidden&) {
            Window* w = *holder;
            w->dialogFolders << start;
            if (w->chosen.empty())
                return QStringList();
            QStringList files = w->chosen.front();
            w->chosen.pop_front();
            return files;
        };
        seams.saveFileName = [holder](const QString&, const QString&, const QStringList&) {
            return (*holder)->savePath;
        };
        auto w = std::make_unique<Window>(seams);
        *holder = w.get();
        return w;
    }

    // "Да" to "Показать график ?": the graph (a group's axes), and in a
    // larger group the curves of subjects 1 and 3.
    static QList<QImage> graphs(FormView& f) {
        f.btOk6->click();
        FlowDriver::settle();
        QList<QImage> seen{f.work.box().image()};
        if (f.state.SubjectNo > 2) {
            [&] { QCOMPARE(f.state.Flow, FlowState::PairChoice); }();
            TestSupport::typeInto(f.edM81, QStringLiteral("1"));
            TestSupport::typeInto(f.edM82, QStringLiteral("3"));
            f.btOk8->click();
            FlowDriver::settle();
            seen << f.work.box().image();
        }
        [&] { QCOMPARE(f.state.Flow, FlowState::Graph); }();
        return seen;
    }

    // Runs an experiment to its results (or cuts it short) and closes it.
    // A group's first subject answers right `variant` times at 55 ms.
    Shown runExperiment(Run run, int variant = 1) {
        auto w = makeWindow();
        FormView& f = w->f();
        FlowDriver::Parameters p;
        p.group = run == Run::Group || run == Run::GroupCutShort;
        p.maxExposure = QStringLiteral("110");
        FlowDriver::startExperiment(f, p);
        const auto answers = FlowDriver::pattern({variant, 2}, 2);
        const auto other = FlowDriver::pattern({2, 0}, 2);
        Shown shown;
        if (p.group) {
            FlowDriver::runSubject(f, answers);
            f.lbOk4->click();
            FlowDriver::runSubject(f, other);
            f.lbOk4->click();
            FlowDriver::runSubject(f, FlowDriver::pattern({0, 1}, 2));
            if (run == Run::GroupCutShort) {
                f.lbOk4->click();
                FlowDriver::trial(f, true);
                FlowDriver::trial(f, true);
                FlowDriver::trial(f, false); // and the window closes
                shown.table = {{"N\\P(t)", "P(55)", "P(110)"},
                               {"1", "0,5", "1"},
                               {"2", "1", "0"},
                               {"3", "0", "0,5"}};
                shown.trialPath = f.journal.trialPath();
                shown.runId = f.controller.runId();
                shown.series = 1;
                return shown;
            }
            w->messages().clear();
            f.btClose4->click();
        } else {
            FlowDriver::runSubject(f, answers);
            p.symbolSet = QStringLiteral("Буквы");
            FlowDriver::startSeries(f, p);
            if (run == Run::IndividualCutShort) {
                FlowDriver::trial(f, true);
                shown.table = {{"N\\P(t)", "P(55)", "P(110)"}, {"1", "0,5", "1"}};
                shown.messages = {SecondSeriesIncompleteText()};
                shown.trialPath = f.journal.trialPath();
                shown.runId = f.controller.runId();
                shown.series = 1;
                return shown;
            }
            w->messages().clear();
            FlowDriver::runSubject(f, other);
        }
        shown.table = TestSupport::gridTexts(f);
        shown.messages = w->messages();
        shown.graphs = graphs(f);
        shown.trialPath = f.journal.trialPath();
        shown.runId = f.controller.runId();
        shown.series = f.controller.shown()->series.size();
        return shown;
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    void init() {
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
    }

    // One journal, from the command line and from the file dialog: the
    // table, the messages and the graph as the experiment showed them.
    void oneJournal_data() {
        QTest::addColumn<Run>("run");
        QTest::addColumn<bool>("byDialog");
        QTest::addColumn<bool>("comparison");
        QTest::newRow("individual, command line") << Run::Individual << false << true;
        QTest::newRow("individual, Ctrl+O") << Run::Individual << true << true;
        QTest::newRow("individual, series II cut short")
            << Run::IndividualCutShort << false << false;
        QTest::newRow("group, Ctrl+O") << Run::Group << true << false;
        QTest::newRow("group, the last subject cut short") << Run::GroupCutShort << false << false;
    }
    void oneJournal() {
        QFETCH(Run, run);
        QFETCH(bool, byDialog);
        QFETCH(bool, comparison);
        const Shown before = runExperiment(run);
        QVERIFY(!before.trialPath.isEmpty());
        const QByteArray bytes = contents(before.trialPath);

        auto w = dialogWindow();
        FormView& f = w->f();
        if (byDialog) {
            w->chosen.push_back({before.trialPath});
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            QTest::keyClick(&f.window, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(w->dialogFolders, QStringList{folder()});
        } else {
            f.window.openJournals({before.trialPath});
        }
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QVERIFY(f.sgTab->isVisibleTo(&f.window));
        QCOMPARE(TestSupport::gridTexts(f), before.table);
        if (run == Run::GroupCutShort)
            QCOMPARE(w->messages(), QStringList{SubjectLeftOutText(before.trialPath, 4)});
        else if (run == Run::Individual)
            // Series II showed letters: said, before the verdict as the experiment gave it.
            QCOMPARE(w->messages(), QStringList{SeriesDifferenceText(SymbolSetDifferenceText())} +
                                        before.messages);
        else
            QCOMPARE(w->messages(), before.messages);
        const bool compared =
            w->messages().contains(AgreementText()) || w->messages().contains(DifferenceText());
        QCOMPARE(compared, comparison);
        // The fits are those of the same run and series.
        QVERIFY(!before.runId.isEmpty());
        QCOMPARE(f.controller.runId(), before.runId);
        QCOMPARE(f.controller.shown()->series.size(), before.series);
        // The tooltip names the file; the window's title stays.
        QVERIFY2(f.sgTab->toolTip().contains(before.trialPath), qPrintable(f.sgTab->toolTip()));
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral(
                     "Эргономическое исследование восприятия  человеком зрительной информации."));

        const QList<QImage> seen = graphs(f);
        if (!before.graphs.isEmpty())
            QVERIFY(seen == before.graphs);
        // A series alone has its graph, with the graph's menu.
        QMenu menu;
        f.results.fillGraphMenu(menu);
        QVERIFY(!menu.actions().isEmpty());
        QCOMPARE(menu.actions().at(3)->text(), QStringLiteral("Открыть записи…"));
        QCOMPARE(contents(before.trialPath), bytes); // nothing written to it
        // Leaving the results: the parameters of a new experiment.
        f.btOk7->click();
        if (f.state.SubjectNo > 2)
            f.btClose6->click();
        QCOMPARE(f.state.Flow, FlowState::Parameters);
    }

    // Through the real dialog (answered while it runs): either file of a
    // journal named as users name their copies opens it; a journal whose
    // other file is gone is told, naming that file, and the screen stays.
    void eitherFileThroughTheDialog_data() {
        QTest::addColumn<bool>("series");  // the series file chosen, else the trials
        QTest::addColumn<bool>("missing"); // the other file removed first
        QTest::newRow("trials") << false << false;
        QTest::newRow("series") << true << false;
        QTest::newRow("trials, series gone") << false << true;
        QTest::newRow("series, trials gone") << true << true;
    }
    void eitherFileThroughTheDialog() {
        QFETCH(bool, series);
        QFETCH(bool, missing);
        const Shown before = runExperiment(Run::Group);
        const JournalPaths made = JournalPathsOf(before.trialPath);
        const QString stem = folder() + QStringLiteral("/опыт Иванова (копия) «1»");
        const JournalPaths copy{stem + QStringLiteral(".csv"),
                                stem + QStringLiteral("_series.csv")};
        QVERIFY(QFile::rename(made.trials, copy.trials));
        QVERIFY(QFile::rename(made.series, copy.series));
        const QString chosen = series ? copy.series : copy.trials;
        const QString other = series ? copy.trials : copy.series;
        if (missing)
            QVERIFY(QFile::remove(other));

        Seams seams = TestSupport::UnexpectedSeams();
        seams.openFileNames = FileDialog::ModalOpen(nullptr);
        Window w(seams);
        FormView& f = w.f();
        bool answered = false;
        std::function<void()> poll = [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, poll);
                return;
            }
            answered = true;
            dialog->selectFile(QFileInfo(chosen).fileName());
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own, as OK gives
        };
        QTimer::singleShot(0, poll);
        f.window.chooseJournals();
        QVERIFY(answered);
        if (missing) {
            QCOMPARE(w.messages().size(), 1);
            QVERIFY2(w.messages().front().contains(QFileInfo(other).fileName()),
                     qPrintable(w.messages().front()));
            QCOMPARE(f.state.Flow, FlowState::FormChoice);
            return;
        }
        QCOMPARE(w.messages(), before.messages);
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QCOMPARE(TestSupport::gridTexts(f), before.table);
        QCOMPARE(f.controller.runId(), before.runId);
    }

    // Three group journals at once: one group, "Сохранить записи…" saves
    // its trials as one journal, which opens to the same table.
    void severalJournals() {
        QStringList paths;
        QStringList runIds;
        QList<QStringList> rows;
        for (int k = 0; k < 3; ++k) {
            const Shown one = runExperiment(Run::Group, k);
            paths << one.trialPath;
            runIds << one.runId;
            rows << one.table.mid(1);
        }
        QList<QStringList> expected{{"N\\P(t)", "P(55)", "P(110)"}};
        int n = 0;
        for (const QStringList& row : rows) {
            QStringList renumbered = row;
            renumbered[0] = QString::number(++n);
            expected << renumbered;
        }
        auto w = dialogWindow();
        FormView& f = w->f();
        QAction* save = f.window.findChild<QAction*>(QStringLiteral("actSaveMergedJournal"));
        QVERIFY(save);
        QVERIFY(!save->isVisible());
        w->chosen.push_back({paths[2], paths[0], paths[1]});
        f.window.chooseJournals();
        QCOMPARE(TestSupport::gridTexts(f).size(), 10);
        QCOMPARE(TestSupport::gridTexts(f), expected);
        for (const QString& path : paths)
            QVERIFY2(f.sgTab->toolTip().contains(path), qPrintable(f.sgTab->toolTip()));
        QVERIFY(save->isVisible());
        QVERIFY(f.sgTab->actions().contains(save));
        // Each merged subject is fitted as in its own journal (its run, its
        // number there), as the report of the same journals fits it.
        const auto& fits = f.window.fit().figures().fits;
        QCOMPARE(int(fits.size()), 9);
        for (int k = 0; k < 9; ++k)
            QCOMPARE(fits[std::size_t(k)].seed, FitSeed(runIds[k / 3], k % 3 + 1));

        w->savePath = data->path() + QStringLiteral("/merged.csv");
        save->trigger();
        QVERIFY(QFile::exists(w->savePath));
        QVERIFY(contents(w->savePath)
                    .split('\n')
                    .first()
                    .trimmed()
                    .endsWith(",source,source_run_id,source_subject"));
        auto again = dialogWindow();
        again->f().window.openJournals({w->savePath});
        QCOMPARE(TestSupport::gridTexts(again->f()), expected);
        QVERIFY(again->messages().isEmpty());
        QVERIFY(!again->f()
                     .window.findChild<QAction*>(QStringLiteral("actSaveMergedJournal"))
                     ->isVisible());
    }

    // No save of the window replaces a file of the journals on show: opened
    // ones (either file, through a link, spelled with ./ and ../) and the
    // window's own experiment's. Each is refused with one message naming the
    // file, and nothing is written.
    // After journals are opened the parameter boxes hold what is on show
    // (the journal's series, not the operator's leftover texts), and a new
    // experiment starts from them.
    void theParametersOnShowAreTheJournals() {
        const QString journal = runExperiment(Run::Group, 0).trialPath;
        const ExperimentParameters shown =
            ReadJournal(journal).journal->series.front().record.params;
        auto w = dialogWindow();
        FormView& f = w->f();
        // Leftover texts and form, other than the journal's.
        f.rbFoEx1->setChecked(true);
        f.cbPaEx2->setEditText(QStringLiteral("440"));
        f.cbPaEx4->setEditText(QStringLiteral("7"));
        f.window.openJournals({journal});
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        const ParameterTexts& t = shown.texts;
        QCOMPARE((QStringList{f.cbPaEx1->currentText(), f.cbPaEx2->currentText(),
                              f.cbPaEx3->currentText(), f.cbPaEx4->currentText(),
                              f.cbPaEx5->currentText(), f.cbPaEx6->currentText(),
                              f.cbPaEx7->currentText(), f.cbPaEx8->currentText()}),
                 (QStringList{t.symbolSize, t.minExposure, t.maxExposure, t.trialsPerStep,
                              t.symbolSet, t.layout, t.symbolCount, t.confidence}));
        QVERIFY(f.rbFoEx2->isChecked());
        const ParameterInputs typed = TestSupport::typed(f);
        QCOMPARE(typed.texts, t);
        QCOMPARE(typed.windows, shown.windows);
        QCOMPARE(typed.backgroundColour, shown.backgroundColour);
    }

    void savesNeverReplaceAJournalOnShow() {
        const QString first = runExperiment(Run::Group, 0).trialPath;
        const QString second = runExperiment(Run::Group, 1).trialPath;
        const JournalPaths one = JournalPathsOf(first);
        const JournalPaths two = JournalPathsOf(second);
        QVERIFY(QDir(data->path()).mkpath(QStringLiteral("other")));
        const QString link = data->path() + QStringLiteral("/series-link.pdf");
        QVERIFY(QFile::link(one.series, link));
        const QString name = QFileInfo(two.trials).fileName();
        // The saves a window offers, and the file each would replace.
        const QList<std::pair<QString, QString>> targets{
            {one.trials, QFileInfo(one.trials).fileName()},
            {two.series, QFileInfo(two.series).fileName()},
            {link, QFileInfo(one.series).fileName()},
            {data->path() + QStringLiteral("/other/../perception/./") + name, name}};
        QMap<QString, QByteArray> before;
        for (const QString& file : {one.trials, one.series, two.trials, two.series})
            before[file] = contents(file);
        const auto refused = [&](Window& w, const std::function<void()>& save,
                                 const QString& target, const QString& file) {
            w.messages().clear();
            w.savePath = target;
            save();
            QCOMPARE(w.messages(),
                     QStringList{QStringLiteral("Файл «%1» — журнал опытов на экране; "
                                                "выберите другое имя.")
                                     .arg(file)});
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(contents(it.key()), it.value());
        };

        auto w = dialogWindow();
        FormView& f = w->f();
        f.window.openJournals({first, second});
        QCOMPARE(TestSupport::gridTexts(f).size(), 7);
        const auto action = [&f](const char* name) {
            auto* act = f.window.findChild<QAction*>(QLatin1String(name));
            if (!act)
                act = f.results.findChild<QAction*>(QLatin1String(name));
            if (!act)
                act = f.window.fit().findChild<QAction*>(QLatin1String(name));
            return act;
        };
        for (const char* name : {"actSaveTable", "actSaveGraph", "actSaveReport",
                                 "actSaveMergedJournal", "actFitWindow"})
            QVERIFY2(action(name), name);
        action("actFitWindow")->trigger();
        auto* fitWindow = f.window.findChild<QDialog*>(QStringLiteral("fmFit"));
        QVERIFY(fitWindow);
        auto* fitSave = fitWindow->findChild<QPushButton*>(QStringLiteral("btFitSave"));
        QVERIFY(fitSave);
        const QList<std::pair<const char*, std::function<void()>>> saves{
            {"table", [&] { action("actSaveTable")->trigger(); }},
            {"graph", [&] { action("actSaveGraph")->trigger(); }},
            {"report", [&] { action("actSaveReport")->trigger(); }},
            {"merged journal", [&] { action("actSaveMergedJournal")->trigger(); }},
            {"fit", [&] { fitSave->click(); }}};
        for (const auto& [what, save] : saves)
            for (const auto& [target, file] : targets) {
                refused(*w, save, target, file);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(
                        QStringLiteral("the %1 saved over %2").arg(QLatin1String(what), target)));
            }
        fitWindow->close();
        // Elsewhere the same saves write.
        w->messages().clear();
        w->savePath = data->path() + QStringLiteral("/other/table.csv");
        action("actSaveTable")->trigger();
        QVERIFY(QFile::exists(w->savePath));
        QCOMPARE(w->messages(), QStringList{});

        // An experiment of this window: its own two files.
        auto here = dialogWindow();
        FormView& g = here->f();
        FlowDriver::Parameters p;
        p.group = true;
        p.maxExposure = QStringLiteral("110");
        FlowDriver::startExperiment(g, p);
        FlowDriver::runSubject(g, FlowDriver::pattern({1, 2}, 2));
        g.btClose4->click();
        FlowDriver::settle();
        QVERIFY(g.sgTab->isVisibleTo(&g.window));
        const JournalPaths own{g.journal.trialPath(), g.journal.seriesPath()};
        QVERIFY(!own.trials.isEmpty());
        before[own.trials] = contents(own.trials);
        before[own.series] = contents(own.series);
        const auto saveTable = [&g] {
            g.sgTab->findChild<QAction*>(QStringLiteral("actSaveTable"))->trigger();
        };
        refused(*here, saveTable, own.trials, QFileInfo(own.trials).fileName());
        refused(*here, saveTable, own.series, QFileInfo(own.series).fileName());
        refused(
            *here,
            [&g] { g.window.findChild<QAction*>(QStringLiteral("actSaveReport"))->trigger(); },
            own.series, QFileInfo(own.series).fileName());
    }

    // A bad file: one message naming the file and the line; what was on
    // screen stays (here the results of another journal).
    void badFile() {
        const Shown good = runExperiment(Run::Group);
        const QString bad = data->path() + QStringLiteral("/bad.csv");
        QByteArray text = contents(good.trialPath);
        QList<QByteArray> lines = text.split('\n');
        lines[3].replace(",110,", ",1100,").replace("group,1,2,", "group,1,20,");
        QFile::copy(JournalPathsOf(good.trialPath).series,
                    data->path() + QStringLiteral("/bad_series.csv"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        out.close();

        auto w = dialogWindow();
        FormView& f = w->f();
        f.window.openJournals({good.trialPath});
        const QList<QStringList> table = TestSupport::gridTexts(f);
        w->messages().clear();
        w->chosen.push_back({bad});
        f.window.chooseJournals();
        QCOMPARE(w->messages(), QStringList{ProblemText(JournalProblem::StepOutOfRange, bad, 4,
                                                        {QStringLiteral("20")})});
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QCOMPARE(TestSupport::gridTexts(f), table);
        QVERIFY(f.sgTab->toolTip().contains(good.trialPath));
        // Before any results, the form choice stays.
        auto fresh = dialogWindow();
        fresh->f().window.openJournals({bad});
        QCOMPARE(fresh->messages().size(), 1);
        QCOMPARE(fresh->f().state.Flow, FlowState::FormChoice);
        QVERIFY(!fresh->f().sgTab->isVisibleTo(&fresh->f().window));
    }

    // Ctrl+O opens the dialog where no experiment is under way and nowhere else.
    void ctrlO() {
        auto w = dialogWindow();
        FormView& f = w->f();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const auto press = [&] { QTest::keyClick(&f.window, Qt::Key_O, Qt::ControlModifier); };
        press();
        QCOMPARE(w->dialogFolders.size(), 1); // the form choice
        FlowDriver::Parameters p;
        p.group = true;
        p.maxExposure = QStringLiteral("55");
        FlowDriver::chooseForm(f, true);
        press();
        QCOMPARE(w->dialogFolders.size(), 2); // the parameters of a new experiment
        FlowDriver::startSeries(f, p);
        press();
        f.window.chooseJournals();
        QCOMPARE(w->dialogFolders.size(), 2); // Ready
        FlowDriver::runSubject(f, {true, false});
        QCOMPARE(f.state.Flow, FlowState::AnotherSubject);
        press();
        f.window.openJournals({QStringLiteral("/nonexistent.csv")});
        QCOMPARE(w->dialogFolders.size(), 2);
        QVERIFY(w->messages().isEmpty());
        f.lbOk4->click();
        FlowDriver::showStimulus(f);
        press();
        QCOMPARE(w->dialogFolders.size(), 2); // an exposure
        FlowDriver::endExposure(f);
        FlowDriver::answer(f, QStringLiteral("?"));
        FlowDriver::trial(f, true);
        f.btClose4->click(); // results
        press();
        QCOMPARE(w->dialogFolders.size(), 3);
    }

    // What the collection folder tells: its failures in the operator's box.
    static QStringList collectFailures(const QStringList& messages) {
        QStringList failures;
        for (const QString& m : messages)
            if (m.contains(kCollectFailure))
                failures << m;
        return failures;
    }
    static CollectRequest requestOf(const TrialJournal& journal) {
        return {journal.trialPath(), journal.seriesPath(), journal.started(),
                journal.runId().toString(QUuid::WithoutBraces)};
    }
    // The share holds the journal as it is now, whole, readable by its group.
    static void holdsWhole(const QString& share, const CollectRequest& request) {
        const CollectedNames names = CollectedNamesOf(request);
        QTRY_COMPARE(contents(share + QLatin1Char('/') + names.trials),
                     contents(request.trialPath));
        QCOMPARE(contents(share + QLatin1Char('/') + names.series), contents(request.seriesPath));
        struct stat st {};
        QCOMPARE(
            ::stat(QFile::encodeName(share + QLatin1Char('/') + names.trials).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0640u);
    }
    static ExperimentOptions collecting(const QString& share) {
        ExperimentOptions options = Window::timed();
        options.collectFolder = share;
        return options;
    }
    static FlowDriver::Parameters groupOf55() {
        FlowDriver::Parameters p;
        p.group = true;
        p.maxExposure = QStringLiteral("55");
        return p;
    }

    // A group of three, the folder missing, then made between subjects 2
    // and 3: told once, at the end of subject 1, in words that say which
    // folder, where the journal is kept and when the copy is tried again;
    // nothing after subject 3, and the share holds all three.
    void collectionFailureToldAtItsSubjectsEnd() {
        QTemporaryDir share;
        const QString absent = share.path() + QStringLiteral("/journals");
        auto w = makeWindow(collecting(absent));
        FormView& f = w->f();
        QVERIFY(f.controller.collector());
        FlowDriver::startExperiment(f, groupOf55());
        FlowDriver::runSubject(f, {true, false});
        QCOMPARE(f.state.Flow, FlowState::AnotherSubject);
        const QStringList told = collectFailures(w->messages());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(absent), qPrintable(told[0]));
        QVERIFY2(told[0].contains(f.journal.trialPath()), qPrintable(told[0]));
        QVERIFY2(told[0].contains(kCollectRetried), qPrintable(told[0]));
        w->messages().clear();
        f.lbOk4->click();
        FlowDriver::runSubject(f, {false, true});
        QTest::qWait(50);
        QCOMPARE(collectFailures(w->messages()), QStringList()); // told already
        QVERIFY(!QDir(absent).exists());
        QVERIFY(QDir().mkpath(absent));
        f.lbOk4->click();
        FlowDriver::runSubject(f, {false, false});
        holdsWhole(absent, requestOf(f.journal));
        QCOMPARE(f.state.SubjectNo, 3);
        QTRY_VERIFY(!f.controller.collector()->busy());
        QVERIFY(f.controller.collector()->failure().isEmpty());
        f.btClose4->click(); // the results
        FlowDriver::settle();
        QCOMPARE(collectFailures(w->messages()), QStringList());
        // No folder set, no collector.
        auto plain = makeWindow();
        QVERIFY(!plain->f().controller.collector());
    }

    // The last subject's copy failed, "Нет" to the graph: it is tried again
    // when the window closes and at the program's next start; told there only
    // while it is still owed, and not a second time in the same run.
    void lastCopyRetried_data() {
        QTest::addColumn<bool>("madeBeforeClosing");
        QTest::addColumn<bool>("madeBeforeStart");
        QTest::newRow("the folder there when the window closes") << true << false;
        QTest::newRow("there at the next start") << false << true;
        QTest::newRow("still missing at the next start") << false << false;
    }
    void lastCopyRetried() {
        QFETCH(bool, madeBeforeClosing);
        QFETCH(bool, madeBeforeStart);
        QTemporaryDir share;
        const QString absent = share.path() + QStringLiteral("/journals");
        ExperimentOptions options = collecting(absent);
        CollectRequest request;
        {
            auto w = makeWindow(options);
            FormView& f = w->f();
            FlowDriver::startExperiment(f, groupOf55());
            FlowDriver::runSubject(f, {true, false});
            request = requestOf(f.journal);
            QCOMPARE(collectFailures(w->messages()).size(), 1);
            f.btClose4->click(); // "Нет": the results of one
            FlowDriver::settle();
            f.btClose6->click(); // "Нет" to the graph
            FlowDriver::settle();
            QCOMPARE(f.state.Flow, FlowState::Parameters);
            QCOMPARE(collectFailures(w->messages()).size(), 1);
            if (madeBeforeClosing)
                QVERIFY(QDir().mkpath(absent));
            w->fixture.form->close();
            if (madeBeforeClosing) {
                // Closing waited for it.
                const CollectedNames names = CollectedNamesOf(request);
                QCOMPARE(contents(absent + QLatin1Char('/') + names.trials),
                         contents(request.trialPath));
            }
            QCOMPARE(collectFailures(w->messages()).size(), 1);
        }
        if (madeBeforeStart)
            QVERIFY(QDir().mkpath(absent));
        // The program started again.
        TestSupport::FormFixture again(TestSupport::UnexpectedSeams(), options);
        const QStringList told = collectFailures(again.recorder.messages);
        if (madeBeforeClosing || madeBeforeStart) {
            holdsWhole(absent, request);
            QCOMPARE(told, QStringList());
        } else {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains(request.trialPath), qPrintable(told[0]));
            QVERIFY2(told[0].contains(absent), qPrintable(told[0]));
            QVERIFY(!QDir(absent).exists());
        }
    }

    // A share that never answers (a FIFO where the trials' copy goes): the
    // end of a subject waits its short while and goes on, the copy counts as
    // failed once its bound is past, told once at the next moment the flow
    // may tell it, never once a retry has brought the copy, and closing
    // waits no longer than its own bound.
    void hungShare_data() {
        QTest::addColumn<bool>("answersAgain");
        QTest::newRow("its bound past between subjects") << false;
        QTest::newRow("past inside the next subject, the share back at its end") << true;
    }
    void hungShare() {
        QFETCH(bool, answersAgain);
        QTemporaryDir share;
        ExperimentOptions options = collecting(share.path());
        options.collectTimes.copy = std::chrono::milliseconds(400);
        options.collectTimes.subjectEnd = std::chrono::milliseconds(50);
        options.collectTimes.closing = std::chrono::milliseconds(100);
        auto w = makeWindow(options);
        FormView& f = w->f();
        FlowDriver::startExperiment(f, groupOf55());
        FlowDriver::trial(f, true);
        const CollectedNames names = CollectedNamesOf(requestOf(f.journal));
        const QString fifo = share.path() + QLatin1Char('/') + names.trials;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        FlowDriver::trial(f, false);
        QCOMPARE(f.state.Flow, FlowState::AnotherSubject);
        QCOMPARE(collectFailures(w->messages()), QStringList()); // not yet past its bound
        if (answersAgain) {
            f.lbOk4->click();
            FlowDriver::trial(f, true);
            QTest::qWait(800); // the bound passes inside the subject
            QCOMPARE(collectFailures(w->messages()), QStringList());
            QVERIFY(QFile::remove(fifo));
            FlowDriver::trial(f, true);
            holdsWhole(share.path(), requestOf(f.journal));
            QTest::qWait(800);
            QCOMPARE(collectFailures(w->messages()), QStringList());
        } else {
            QTRY_COMPARE(collectFailures(w->messages()).size(), 1);
            QTest::qWait(800);
            QCOMPARE(collectFailures(w->messages()).size(), 1);
        }
        w->fixture.form->close();
        // The workers left behind are let go, and what they do is over
        // before the folders go.
        const int release = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (release >= 0)
            ::close(release);
        QTRY_VERIFY(!f.controller.collector()->busy());
    }
};

QTEST_MAIN(TestOpenJournals)
#include "tst_openjournals.moc"
