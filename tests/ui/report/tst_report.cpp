#include "AdaptiveRuns.h"
#include "JournalRuns.h"
#include "TestSupport.h"
#include "shown/AdaptiveRows.h"

#include "fit/FitText.h"
#include "report/ReportBuilder.h"
#include "report/ReportFits.h"
#include "report/ReportGraph.h"
#include "report/ReportJournals.h"
#include "report/ReportSheet.h"
#include "report/ReportWriter.h"
#include "results/ResultsFit.h"
#include "results/ResultsGraph.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <random>
#include <sys/resource.h>

using TestSupport::share;

namespace {

// The words of a text with every run of blanks and line ends made one blank,
// as a PDF's text comes back laid out in lines.
QString words(const QString& text) {
    return text.simplified();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path, const QStringList& options = {}) {
    return run(QStringLiteral("pdftotext"),
               options + QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int pdfPages(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A line of the text that holds the cells in this order, blanks between.
bool hasRow(const QString& text, const QStringList& cells) {
    QStringList quoted;
    // Words of a cell may come back a blank or more apart.
    for (const QString& cell : cells)
        quoted << QRegularExpression::escape(cell).replace(QStringLiteral("\\ "),
                                                           QStringLiteral("\\s+"));
    const QRegularExpression row(QStringLiteral("(^|\\s)") + quoted.join(QStringLiteral("\\s+")) +
                                     QStringLiteral("(\\s|$)"),
                                 QRegularExpression::MultilineOption);
    return row.match(text).hasMatch();
}

ExperimentParameters seriesParameters(ExperimentForm form, int minMs, int maxMs, int trials) {
    ExperimentParameters p;
    p.form = form;
    p.minExposureMs = minMs;
    p.maxExposureMs = maxMs;
    p.trialsPerStep = trials;
    p.texts = {QStringLiteral("3"),     QString::number(minMs),  QString::number(maxMs),
               QString::number(trials), QStringLiteral("Цифры"), QStringLiteral("Матрица"),
               QStringLiteral("1"),     QStringLiteral("0,9545")};
    return p;
}

TrialRecord trial(int subject, int step, ExposureOutcome outcome, ExposurePath path) {
    TrialRecord t;
    t.subject = subject;
    t.step = step;
    t.path = path;
    t.outcome = outcome;
    return t;
}

// Figures as the fit window lists them (the fit's own texts are its tests'
// business; here they only have to arrive).
ReportFit placedFit(const QString& label, int t50, int t75) {
    const auto placed = [](int t) {
        return QStringLiteral("%1 мс, 95 %: от %2 до %3 мс").arg(t).arg(t - 31).arg(t + 41);
    };
    return {label,
            {{QStringLiteral("t50"), placed(t50)},
             {QStringLiteral("t75"), placed(t75)},
             {QStringLiteral("μ (ln t, t в мс)"), QStringLiteral("5,234")},
             {QStringLiteral("σ"), QStringLiteral("0,512")},
             {QStringLiteral("λ (доля промахов)"), QStringLiteral("0,021")},
             {QStringLiteral("Ресэмплы вне 110–275 мс"),
              QStringLiteral("t50: 3 ниже, 17 выше; t75: 0 ниже, 40 выше (из 2000)")},
             {QStringLiteral("Девианс"), QStringLiteral("12,35, p = 0,457")}}};
}

// Two series of eight trials at four steps (110..275 ms): series I rises
// 1/8, 3/8, 2/8, 8/8; series II 0, 4/8, 7/8, 8/8.
struct Individual {
    ExperimentState state;
    ReportRun run;
    std::vector<TrialRecord> trials;
    Individual() {
        state.Params = seriesParameters(ExperimentForm::Individual, 110, 275, 8);
        state.SubjectNo = 2;
        const int first[] = {1, 3, 2, 8};
        const int second[] = {0, 4, 7, 8};
        for (int i = 0; i < 4; ++i) {
            state.ResultMatrix[0][std::size_t(2 + i)] = share(first[i], 8);
            state.ResultMatrix[1][std::size_t(2 + i)] = share(second[i], 8);
        }
        run.started = QDateTime(QDate(2026, 12, 24), QTime(9, 15, 42));
        run.runId = QStringLiteral("5f0c2b1e-8a47-4e0e-9d35-2b7c51f0aa13");
        run.journalFiles = {QStringLiteral("/home/lab/2026-12-24_09-15-42.csv")};
        run.series = {state.Params, state.Params};
        run.refreshHz = {59.94, 59.94};
        // Series I frame-locked with 2 missed frames and 1 late; series II timed, 1
        // late.
        for (int i = 0; i < 32; ++i)
            trials.push_back(trial(1, 2 + i / 8,
                                   i < 2   ? ExposureOutcome::MissedFrame
                                   : i < 3 ? ExposureOutcome::Late
                                           : ExposureOutcome::Ok,
                                   ExposurePath::FrameLocked));
        for (int i = 0; i < 32; ++i)
            trials.push_back(trial(2, 2 + i / 8,
                                   i < 1 ? ExposureOutcome::Late : ExposureOutcome::Ok,
                                   ExposurePath::Timed));
    }
    ReportContent content() const {
        ReportContent c = BuildReportContent(state, run, trials);
        c.fits = {placedFit(QStringLiteral("I"), 188, 243),
                  {QStringLiteral("II"),
                   {{QStringLiteral("Аппроксимация"),
                     QStringLiteral("оценка невозможна: одна и та же доля правильных ответов на "
                                    "всех экспозициях")}}}};
        c.curves = {
            {QStringLiteral("Одна кривая или две"),
             QStringLiteral("отношение правдоподобия 7,13, p = 0,024")},
            {QStringLiteral("t50 II − I"), QStringLiteral("−45 мс, 95 %: от −80 до −10 мс")}};
        return c;
    }
};

// A group of n subjects over all 18 steps of 10 trials, each subject's
// shares rising from its own step on.
struct Group {
    ExperimentState state;
    ReportRun run;
    std::vector<TrialRecord> trials;
    explicit Group(int n) {
        state.Params = seriesParameters(ExperimentForm::Group, 55, 990, 10);
        state.SubjectNo = n;
        for (int s = 0; s < n; ++s)
            for (int step = 1; step <= 18; ++step)
                state.ResultMatrix[std::size_t(s)][std::size_t(step)] =
                    share(std::clamp(step - s % 9, 0, 10), 10);
        run.started = QDateTime(QDate(2026, 12, 24), QTime(10, 0, 0));
        run.runId = QStringLiteral("0e1d2c3b-4a59-4687-9a8b-7c6d5e4f3a21");
        run.journalFiles = {QStringLiteral("pc01.csv"), QStringLiteral("pc02.csv")};
        run.series = {state.Params};
        for (int s = 1; s <= n; ++s)
            trials.push_back(trial(s, 1, ExposureOutcome::Ok, ExposurePath::Timed));
    }
    ReportContent content() const {
        ReportContent c = BuildReportContent(state, run, trials);
        for (int s = 1; s <= state.SubjectNo; ++s)
            c.fits << placedFit(QString::number(s), 100 + 7 * s, 150 + 9 * s);
        return c;
    }
};

// One PC's group journal as the real trial journal writes it: subject k
// answers right with the chance of a rising curve through its own t50
// (guessing at the set's rate below it), of spread `sigma` in ln t. `tally`
// gets each subject's answers step by step as this test counts them, apart from
// any reader.
QString risingGroup(const QString& folder, const QDateTime& at, const ExperimentParameters& p,
                    const QList<double>& t50s, unsigned seed, QList<SeriesCounts>* tally,
                    double sigma = 0.35) {
    TestSupport::JournalRun run(folder, at, seed);
    run.series(p);
    std::mt19937 random(seed);
    const double guess = GuessRate(p);
    for (int k = 0; k < t50s.size(); ++k) {
        if (k)
            run.nextSubject();
        std::map<int, StepCounts> steps;
        for (;;) {
            const int step = run.state.ExposureStep;
            const double z = std::log(step * 55.0 / t50s[k]) / sigma;
            const double chance = guess + (1 - guess) * 0.5 * std::erfc(-z / std::sqrt(2.0));
            const bool right = std::bernoulli_distribution(chance)(random);
            StepCounts& c = steps[step];
            c.step = step;
            ++c.trials;
            c.right += right ? 1 : 0;
            if (run.answer(right) == AnswerOutcome::SubjectComplete)
                break;
        }
        SeriesCounts counts;
        for (const auto& [step, c] : steps)
            counts.push_back(c);
        *tally << counts;
    }
    return run.trialPath();
}

// One symbol in a row: the guess rate of its set (1/10 digits, 1/26 letters).
ExperimentParameters oneSymbol(const ExperimentParameters& p, SymbolSetKind set) {
    ExperimentParameters row = p;
    row.layout = LayoutKind::Row;
    row.texts.layout = QStringLiteral("Строка");
    row.symbolCount = 1;
    row.texts.symbolCount = QStringLiteral("1");
    row.symbolSet = set;
    row.texts.symbolSet =
        set == SymbolSetKind::Letters ? QStringLiteral("Буквы") : QStringLiteral("Цифры");
    return row;
}

// The words of Latin letters in a report's text, two letters or more, with
// what is no word of any language left out: the files' names, the run's id,
// colours (#FFFFFF), Roman numerals and the formula's ln.
QStringList latinWords(QString text, const QStringList& names) {
    for (const QString& name : names)
        text.remove(name);
    text.remove(QRegularExpression(QStringLiteral("#[0-9A-F]{6}")));
    text.remove(QRegularExpression(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("\\b[A-Za-z]{2,}\\b")).globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        // Series II is a Roman numeral, in Russian too.
        const bool roman = QRegularExpression(QStringLiteral("^[IVX]+$")).match(word).hasMatch();
        if (word != QLatin1String("ln") && !roman && !found.contains(word))
            found << word;
    }
    return found;
}

// The words of a PDF with their places (pdftotext -bbox), in points.
struct PlacedWord {
    QString text;
    double x = 0;
    double y = 0;
};
QList<PlacedWord> placedWords(const QString& path) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<PlacedWord> words;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)"
                                          "</word>"))
            .globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words << PlacedWord{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return words;
}

// SciPy's side of a check: numpy's quantiles (its default, linear between
// order statistics) of the values at the levels.
QList<double> numpyQuantiles(const QList<double>& values, const QList<double>& levels) {
    QStringList v, l;
    for (const double x : values)
        v << QString::number(x, 'g', 17);
    for (const double x : levels)
        l << QString::number(x, 'g', 17);
    const QString script = QStringLiteral("import numpy; print(' '.join(repr(float(q)) for q in "
                                          "numpy.quantile([%1], [%2])))")
                               .arg(v.join(','), l.join(','));
    const QString out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    QList<double> q;
    for (const QString& x : out.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        q << x.toDouble();
    return q;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
    }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // The report's figures are the content's: the table's cells, the verdict,
    // the thresholds, the exposure counts; with the window's separator.
    void figuresReadBack_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("sep");
        QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << QStringLiteral(",");
        QTest::newRow("C") << QLocale::c() << QStringLiteral(".");
    }
    void figuresReadBack() {
        QFETCH(QLocale, locale);
        QFETCH(QString, sep);
        QLocale::setDefault(locale);
        const Individual x;
        const ReportContent c = x.content();
        const QString file = path(QStringLiteral("individual.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = pdfText(file);

        // The table as on screen: 3/8 is 0,38, 1/8 is 0,12 (halves to even).
        const auto d = [&sep](const char* t) { return QString::fromUtf8(t).replace('.', sep); };
        QVERIFY2(hasRow(text, {QStringLiteral("N\\P(t)"), QStringLiteral("P(110)"),
                               QStringLiteral("P(165)"), QStringLiteral("P(220)"),
                               QStringLiteral("P(275)")}),
                 qPrintable(text));
        QVERIFY(hasRow(text, {QStringLiteral("1"), d("0.12"), d("0.38"), d("0.25"), "1"}));
        QVERIFY(hasRow(text, {QStringLiteral("2"), QStringLiteral("0"), d("0.5"), d("0.88"), "1"}));
        QCOMPARE(c.table[1].mid(1), (QStringList{d("0.12"), d("0.38"), d("0.25"), "1"}));

        // The two-series verdict of the window, word for word.
        QVERIFY(!c.conclusion.isEmpty());
        QVERIFY2(words(text).contains(words(c.conclusion)), qPrintable(c.conclusion));

        // Fit figures as the fit window lists them, series side by side; the
        // curves compared beside the graph.
        QVERIFY(hasRow(text,
                       {QStringLiteral("t50"), QStringLiteral("188 мс, 95 %: от 157 до 229 мс")}));
        QVERIFY(hasRow(text, {QStringLiteral("Девианс"), QStringLiteral("12,35, p = 0,457")}));
        QVERIFY(hasRow(text, {QStringLiteral("Аппроксимация"), c.fits[1].figures[0].value}));
        QVERIFY(words(text).contains(
            QStringLiteral("t50: 3 ниже, 17 выше; t75: 0 ниже, 40 выше (из 2000)")));
        QVERIFY(words(text).contains(
            QStringLiteral("Одна кривая или две: отношение правдоподобия 7,13, p = 0,024")));
        QVERIFY(words(text).contains(QStringLiteral("t50 II − I: −45 мс, 95 %: от −80 до −10 мс")));

        // The experiment and its exposures.
        QVERIFY(text.contains(x.run.runId));
        QVERIFY(text.contains(QStringLiteral("2026-12-24_09-15-42.csv")));
        QVERIFY(text.contains(QStringLiteral("24.12.2026 09:15:42")));
        QVERIFY(hasRow(text, {QStringLiteral("серия I"), QStringLiteral("по кадрам"),
                              d("59.94") + QStringLiteral(" Гц"), "29", "2", "1", "0", "0"}));
        QVERIFY(hasRow(text, {QStringLiteral("серия II"), QStringLiteral("по таймеру"),
                              QStringLiteral("—"), "31", "0", "1", "0", "0"}));
        QVERIFY(text.contains(QStringLiteral("Фамилия, имя:")));
        QVERIFY(text.contains(QStringLiteral("Группа:")));
        // Both series' parameters as the boxes held them.
        QVERIFY(hasRow(text, {QStringLiteral("Экспозиция наибольшая, мс"), "275", "275"}));
        QVERIFY(hasRow(text, {QStringLiteral("Доверит. вероятность"), QStringLiteral("0,9545"),
                              QStringLiteral("0,9545")}));
    }

    // A report in Russian is Russian throughout: the exposures' table, the
    // paths, the captions; only the files' names, the run's id and the
    // formulas' letters are not. Read back from the PDF.
    void everyWordRussian_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("two series, frame-locked and timed") << false;
        QTest::newRow("a group merged from two PCs") << true;
    }
    void everyWordRussian() {
        QFETCH(bool, group);
        QTemporaryDir here;
        ReportContent c;
        QStringList names;
        if (group) {
            const ExperimentParameters p =
                oneSymbol(TestSupport::JournalParams(ExperimentForm::Group, "55", "550", "4"),
                          SymbolSetKind::Digits);
            const QDateTime start(QDate(2026, 12, 24), QTime(10, 0), QTimeZone(3 * 3600));
            QList<SeriesCounts> tally;
            const QString a = risingGroup(here.filePath("pc01"), start, p, {150, 250}, 3, &tally);
            const QString b =
                risingGroup(here.filePath("pc02"), start.addSecs(900), p, {200, 320}, 4, &tally);
            const OpenedJournals opened = OpenJournals({a, b});
            QVERIFY2(opened.results, qPrintable(opened.error));
            c = ReportFromShown(*ShownFromJournals(opened));
            names << QFileInfo(a).fileName() << QFileInfo(b).fileName();
        } else {
            const Individual x;
            c = BuildReportContent(x.state, x.run, x.trials);
            std::vector<SeriesRecord> series(2);
            for (int k = 0; k < 2; ++k) {
                series[std::size_t(k)].series = k + 1;
                series[std::size_t(k)].params = x.run.series[k];
            }
            AddFits(c, *ShownFromExperiment(x.state, {x.run.started, x.run.runId, series, {}}));
            names << x.run.journalFiles.front();
        }
        const QString file = here.filePath(QStringLiteral("russian.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = pdfText(file);
        const QStringList latin = latinWords(text, names);
        QVERIFY2(latin.isEmpty(), qPrintable(latin.join(QLatin1Char(' '))));
        // The exposures' table in words.
        QVERIFY2(hasRow(text, {QStringLiteral("путь"), QStringLiteral("частота кадров"),
                               QStringLiteral("в срок"), QStringLiteral("пропущен кадр"),
                               QStringLiteral("с опозданием"), QStringLiteral("окно не видно"),
                               QStringLiteral("потеряна связь с дисплеем")}),
                 qPrintable(text));
        if (!group) {
            QVERIFY(hasRow(text, {QStringLiteral("серия I"), QStringLiteral("по кадрам"),
                                  QStringLiteral("59,94 Гц"), "29", "2", "1", "0", "0"}));
            QVERIFY(hasRow(text, {QStringLiteral("серия II"), QStringLiteral("по таймеру"),
                                  QStringLiteral("—"), "31", "0", "1", "0", "0"}));
        }
    }

    // The graph's axes say what they show ("t, мс", "P(t)"), and its time
    // axis spans the exposures run: round ticks, evenly apart, the first at
    // or below the shortest exposure, the last at or above the longest, and
    // the run at least half of the axis. Read back from the PDF.
    void graphAxesSpanTheRun_data() {
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("55-220 ms") << 55 << 220;
        QTest::newRow("110-605 ms") << 110 << 605;
        QTest::newRow("55-990 ms") << 55 << 990;
        QTest::newRow("440-550 ms") << 440 << 550;
    }
    void graphAxesSpanTheRun() {
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        ExperimentState state;
        state.Params = seriesParameters(ExperimentForm::Individual, minMs, maxMs, 4);
        state.SubjectNo = 2;
        for (int step = minMs / 55; step <= maxMs / 55; ++step) {
            state.ResultMatrix[0][std::size_t(step)] =
                share(std::clamp(step - minMs / 55, 0, 4), 4);
            state.ResultMatrix[1][std::size_t(step)] =
                share(std::clamp(step - minMs / 55 - 1, 0, 4), 4);
        }
        ReportRun r;
        r.runId = QStringLiteral("9a4c5d1e-2b3f-4a6b-8c7d-0e1f2a3b4c5d");
        r.series = {state.Params, state.Params};
        ReportContent c = BuildReportContent(state, r, {});
        std::vector<SeriesRecord> series(2);
        for (int k = 0; k < 2; ++k) {
            series[std::size_t(k)].series = k + 1;
            series[std::size_t(k)].params = state.Params;
        }
        AddFits(c, *ShownFromExperiment(state, {{}, r.runId, series, {}}));
        const QString file = path(QStringLiteral("axes.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("P(t)")), qPrintable(text));

        // The time axis's label, and its ticks' labels on its line.
        const QList<PlacedWord> words = placedWords(file);
        int label = -1;
        for (int i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == QLatin1String("t,") && words[i + 1].text == QStringLiteral("мс"))
                label = i;
        QVERIFY2(label >= 0, qPrintable(text));
        QMap<double, double> ticks; // x -> ms
        for (const PlacedWord& w : words) {
            bool number = false;
            const double ms = w.text.toDouble(&number);
            if (number && std::abs(w.y - words[label].y) < 1 && w.x < words[label].x)
                ticks.insert(w.x, ms);
        }
        const QList<double> values = ticks.values();
        QVERIFY2(values.size() >= 3 && values.size() <= 12,
                 qPrintable(QString::number(values.size())));
        const double step = values[1] - values[0];
        QVERIFY(step > 0);
        // A round step: 1, 2 or 5 times a power of ten, 2.5 also.
        const double decade = std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(QList<double>({1, 2, 2.5, 5}).contains(step / decade),
                 qPrintable(QString::number(step)));
        for (int i = 1; i < values.size(); ++i) {
            QCOMPARE(values[i] - values[i - 1], step);
            QVERIFY(std::fmod(values[i], step) == 0);
        }
        QVERIFY(values.front() <= minMs);
        QVERIFY(values.back() >= maxMs);
        QVERIFY2(maxMs - minMs >= 0.5 * (values.back() - values.front()),
                 qPrintable(QStringLiteral("%1..%2").arg(values.front()).arg(values.back())));
        // Evenly apart on the page, as the values are.
        const QList<double> xs = ticks.keys();
        const double dx = (xs.back() - xs.front()) / (xs.size() - 1);
        for (int i = 1; i < xs.size(); ++i)
            QVERIFY(std::abs(xs[i] - xs[i - 1] - dx) < 3);
    }

    // A threshold's interval the data cannot honestly give is not printed as
    // one: none where its two ends are the same (as with two trials a step),
    // an open end where more than 2.5 % of the resamples fell beyond the
    // exposures run at that end. Each subject's fit is the program's own,
    // seeded as the report seeds it.
    void dishonestIntervalsMarked_data() {
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<QList<double>>("t50s");
        QTest::addColumn<bool>("allOrNothing"); // a matrix of digits, a step at each t50
        QTest::newRow("two trials a step, all or nothing")
            << "55"
            << "550"
            << "2" << QList<double>{80, 190, 300} << true;
        QTest::newRow("two trials a step")
            << "55"
            << "550"
            << "2" << QList<double>{60, 90, 150, 260, 400, 520} << false;
        QTest::newRow("55-220 ms, thresholds near its ends")
            << "55"
            << "220"
            << "6" << QList<double>{62, 150, 210, 260} << false;
    }
    void dishonestIntervalsMarked() {
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(QString, trials);
        QFETCH(QList<double>, t50s);
        QFETCH(bool, allOrNothing);
        QTemporaryDir here;
        const ExperimentParameters matrix =
            TestSupport::JournalParams(ExperimentForm::Group, minMs, maxMs, trials);
        const ExperimentParameters p =
            allOrNothing ? matrix : oneSymbol(matrix, SymbolSetKind::Digits);
        QList<SeriesCounts> tally;
        const QString journal =
            risingGroup(here.filePath("pc"), QDateTime(QDate(2026, 12, 24), QTime(11, 0)), p, t50s,
                        7, &tally, allOrNothing ? 0.01 : 0.35);
        const OpenedJournals opened = OpenJournals({journal});
        QVERIFY2(opened.results, qPrintable(opened.error));
        const ShownResultsPtr shown = ShownFromJournals(opened);
        const ReportContent c = ReportFromShown(*shown);
        const QString file = here.filePath(QStringLiteral("intervals.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = words(pdfText(file));
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("от (\\d+) до \\1 мс"))),
                 qPrintable(text));

        int marked = 0;
        for (int k = 0; k < tally.size(); ++k) {
            const FitResult fit = FitSeries(tally[k], GuessRate(p),
                                            FitSeed(shown->rows[std::size_t(k)].seed.runId,
                                                    shown->rows[std::size_t(k)].seed.number));
            for (const ThresholdEstimate* t : {&fit.t50, &fit.t75}) {
                if (!fit.fitted() || t->place != ThresholdPlace::Inside)
                    continue;
                const QString figure =
                    c.fits[k].value(t == &fit.t50 ? QStringLiteral("t50") : QStringLiteral("t75"));
                QVERIFY2(text.contains(figure), qPrintable(figure));
                const bool lowOpen = t->resamplesBelow > 0.025 * fit.resamples;
                const bool highOpen = t->resamplesAbove > 0.025 * fit.resamples;
                const QString ms = ThresholdText(fit, *t);
                if (std::abs(t->highMs - t->lowMs) < 1 || (lowOpen && highOpen)) {
                    QCOMPARE(figure, ms + QStringLiteral(", 95 %: не определяется по этим данным"));
                    ++marked;
                } else if (lowOpen) {
                    QVERIFY2(figure.startsWith(ms + QStringLiteral(", 95 %: от < ") +
                                               FitNumberText(fit.shortestMs, 0) +
                                               QStringLiteral(" до ")),
                             qPrintable(figure));
                    ++marked;
                } else if (highOpen) {
                    QVERIFY2(figure.endsWith(QStringLiteral(" до > ") +
                                             FitNumberText(fit.longestMs, 0) +
                                             QStringLiteral(" мс")),
                             qPrintable(figure));
                    ++marked;
                } else {
                    QCOMPARE(figure, ms + QStringLiteral(", 95 %: от %1 до %2 мс")
                                              .arg(FitNumberText(t->lowMs, 0),
                                                   FitNumberText(t->highMs, 0)));
                }
            }
        }
        // Answers all wrong below a step and all right above leave every
        // resample as the data were: no interval at all.
        if (allOrNothing)
            QCOMPARE(marked, 2 * int(t50s.size()));
    }

    // A group's conclusion: the group's curve, all subjects' answers pooled
    // step by step (counted here as the journals were written) and fitted as
    // the program fits a series, with its t50 and t75; and the median and
    // quartiles of the subjects' t50 (numpy's, linear between order
    // statistics). Subjects of different guess rates have no group curve, and
    // the report says why.
    void groupConclusion_data() {
        QTest::addColumn<QString>("minMs");
        QTest::addColumn<QString>("maxMs");
        QTest::addColumn<QString>("trials");
        QTest::addColumn<int>("pcs");
        QTest::addColumn<bool>("letters"); // the last PC shows letters
        QTest::newRow("merged from three PCs") << "55"
                                               << "990"
                                               << "5" << 3 << false;
        QTest::newRow("two trials a step") << "55"
                                           << "550"
                                           << "2" << 1 << false;
        QTest::newRow("55-220 ms") << "55"
                                   << "220"
                                   << "8" << 2 << false;
        QTest::newRow("digits and letters") << "55"
                                            << "550"
                                            << "5" << 2 << true;
    }
    void groupConclusion() {
        QFETCH(QString, minMs);
        QFETCH(QString, maxMs);
        QFETCH(QString, trials);
        QFETCH(int, pcs);
        QFETCH(bool, letters);
        QTemporaryDir here;
        const ExperimentParameters base =
            TestSupport::JournalParams(ExperimentForm::Group, minMs, maxMs, trials);
        const QDateTime start(QDate(2026, 12, 24), QTime(12, 0), QTimeZone(3 * 3600));
        QList<SeriesCounts> tally;
        QList<double> guesses;
        QStringList journals;
        for (int pc = 0; pc < pcs; ++pc) {
            const ExperimentParameters p = oneSymbol(
                base, letters && pc == pcs - 1 ? SymbolSetKind::Letters : SymbolSetKind::Digits);
            QList<double> t50s;
            for (int k = 0; k < 4; ++k)
                t50s << 80 + 45 * ((k * 7 + pc * 3) % 9);
            const int before = int(tally.size());
            journals << risingGroup(here.filePath(QStringLiteral("pc%1").arg(pc)),
                                    start.addSecs(1200 * pc), p, t50s, 11 + unsigned(pc), &tally);
            for (int k = before; k < tally.size(); ++k)
                guesses << GuessRate(p);
        }
        std::reverse(journals.begin(), journals.end()); // given in any order
        const OpenedJournals opened = OpenJournals(journals);
        QVERIFY2(opened.results, qPrintable(opened.error));
        const ShownResultsPtr shown = ShownFromJournals(opened);
        QCOMPARE(int(shown->rows.size()), int(tally.size()));
        const ReportContent c = ReportFromShown(*shown);
        const QString file = here.filePath(QStringLiteral("group.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = words(pdfText(file));
        QVERIFY2(text.contains(QStringLiteral("Вывод по группе")), qPrintable(text));

        if (letters) {
            QVERIFY2(text.contains(QStringLiteral("Кривая группы не строится")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("t50 кривой группы")));
        } else {
            // Pooled here, step by step over the subjects.
            std::map<int, StepCounts> steps;
            for (const SeriesCounts& counts : tally)
                for (const StepCounts& sc : counts) {
                    StepCounts& p = steps[sc.step];
                    p.step = sc.step;
                    p.right += sc.right;
                    p.trials += sc.trials;
                }
            SeriesCounts pooled;
            for (const auto& [step, sc] : steps)
                pooled.push_back(sc);
            const FitResult fit = FitSeries(pooled, guesses.front(), FitSeed(shown->runId, 0));
            QVERIFY(fit.fitted());
            for (const auto& [name, t] : {std::pair{QStringLiteral("t50"), &fit.t50},
                                          std::pair{QStringLiteral("t75"), &fit.t75}}) {
                const QString expected =
                    name + QStringLiteral(" кривой группы ") + ThresholdText(fit, *t);
                QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
            }
        }

        // The subjects' t50 where their data place it, as the program fits each.
        QList<double> placed;
        for (int k = 0; k < tally.size(); ++k) {
            const FitResult own = FitSeries(tally[k], guesses[k], 0, 0);
            if (own.fitted() && own.t50.place == ThresholdPlace::Inside)
                placed << own.t50.ms;
        }
        QVERIFY(placed.size() >= 3);
        const QList<double> q = numpyQuantiles(placed, {0.25, 0.5, 0.75});
        QCOMPARE(q.size(), 3);
        const QString median = QStringLiteral("Медиана t50 испытуемых ") + FitNumberText(q[1], 0) +
                               QStringLiteral(" мс");
        QVERIFY2(text.contains(median), qPrintable(median + "\n" + text));
        const QString quartiles = QStringLiteral("Квартили t50 испытуемых %1 и %2 мс")
                                      .arg(FitNumberText(q[0], 0), FitNumberText(q[2], 0));
        QVERIFY2(text.contains(quartiles), qPrintable(quartiles));
        QVERIFY(text.contains(
            QStringLiteral("по %1 из %2 испытуемых").arg(placed.size()).arg(tally.size())));
    }

    // The fitted figures in the report are the fit window's: each series'
    // fitted with its seed from the run id, the curves compared, every
    // figure's name and value read back beside each other.
    void fitFiguresAreTheFitWindows() {
        const Individual x;
        ReportContent c = BuildReportContent(x.state, x.run, x.trials);
        std::vector<SeriesRecord> series(2);
        for (int k = 0; k < 2; ++k) {
            series[std::size_t(k)].series = k + 1;
            series[std::size_t(k)].params = x.run.series[k];
        }
        AddFits(c, *ShownFromExperiment(x.state, {x.run.started, x.run.runId, series, {}}));
        const QString file = path(QStringLiteral("fitted.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = pdfText(file);

        QCOMPARE(c.fits.size(), 2);
        QList<QList<FitFigure>> expected;
        QList<FitResult> fits;
        for (int r = 0; r < 2; ++r) {
            fits << FitSeries(CountsFromRow(x.state, r), GuessRate(x.state.Params),
                              FitSeed(x.run.runId, r + 1));
            expected << FitFigures(fits.back());
        }
        QVERIFY(!expected[0].isEmpty());
        for (int i = 0; i < expected[0].size(); ++i) {
            FitFigure first = expected[0][i];
            FitFigure second = expected[1].value(i);
            QCOMPARE(second.name, first.name);
            // The thresholds are the fit window's; their intervals go by
            // IntervalHonesty (dishonestIntervalsMarked).
            if (first.name == QLatin1String("t50") || first.name == QLatin1String("t75")) {
                const bool t50 = first.name == QLatin1String("t50");
                for (int r = 0; r < 2; ++r)
                    QVERIFY(
                        c.fits[r]
                            .value(first.name)
                            .startsWith(ThresholdText(fits[r], t50 ? fits[r].t50 : fits[r].t75)));
                first.value = c.fits[0].value(first.name);
                second.value = c.fits[1].value(first.name);
            }
            QVERIFY2(hasRow(text, {first.name, first.value, second.value}),
                     qPrintable(first.name + ": " + first.value + " | " + second.value));
        }
        const CurveComparison comparison =
            CompareCurves({CountsFromRow(x.state, 0), GuessRate(x.state.Params)},
                          {CountsFromRow(x.state, 1), GuessRate(x.state.Params)},
                          ComparisonSeed(x.run.runId, 1, 2));
        const QList<FitFigure> curves =
            ComparisonFigures(comparison, QStringLiteral("I"), QStringLiteral("II"));
        QVERIFY(!curves.isEmpty());
        for (const FitFigure& f : curves)
            QVERIFY2(words(text).contains(words(f.name + QStringLiteral(": ") + f.value)),
                     qPrintable(f.name + ": " + f.value));
    }

    // A subject of a merged group has the figures of its own journal's
    // report: its seed is its own run's and its number there, its guess rate
    // that of the symbols its own journal showed.
    void mergedSubjectsKeepTheirFigures_data() {
        QTest::addColumn<bool>("otherSymbols");
        QTest::newRow("the same symbols") << false;
        // A matrix of digits (1e-4) merged with a row of one digit (1/10).
        QTest::newRow("a digit matrix and one digit") << true;
    }
    void mergedSubjectsKeepTheirFigures() {
        QFETCH(bool, otherSymbols);
        QTemporaryDir here;
        const ExperimentParameters p =
            TestSupport::JournalParams(ExperimentForm::Group, "55", "550", "5");
        ExperimentParameters row = p;
        if (otherSymbols) {
            row.layout = LayoutKind::Row;
            row.texts.layout = QStringLiteral("Строка");
            row.symbolCount = 1;
            row.texts.symbolCount = QStringLiteral("1");
        }
        const QDateTime start(QDate(2026, 12, 24), QTime(10, 0), QTimeZone(3 * 3600));
        // Each subject's right answers rise over the steps from its own one on,
        // one more of five at each step, with one slip on the way.
        const auto journal = [&](const QString& folder, const QDateTime& at, int firstShift,
                                 const ExperimentParameters& params) {
            TestSupport::JournalRun run(folder, at);
            run.series(params);
            for (int k = 0; k < 2; ++k) {
                if (k)
                    run.nextSubject();
                const int shift = firstShift + k;
                for (;;) {
                    const int step = run.state.ExposureStep;
                    const int trial = run.state.TrialNo;
                    const bool right = (trial < std::clamp(step - shift, 0, 5)) !=
                                       (step == shift + 2 && trial == 4);
                    if (run.answer(right) == AnswerOutcome::SubjectComplete)
                        break;
                }
            }
            return run.trialPath();
        };
        const QString a = journal(here.filePath("a"), start, 1, p);
        const QString b = journal(here.filePath("b"), start.addSecs(600), 3, row);
        const OpenedJournals merged = OpenJournals({b, a});
        const OpenedJournals first = OpenJournals({a});
        const OpenedJournals second = OpenJournals({b});
        QVERIFY(merged.results && first.results && second.results);
        const ReportContent all = ReportFromShown(*ShownFromJournals(merged));
        const ReportContent own[2] = {ReportFromShown(*ShownFromJournals(first)),
                                      ReportFromShown(*ShownFromJournals(second))};
        // The merge saved as one journal and opened again: the same figures.
        const QString saved = here.filePath("merged.csv");
        QCOMPARE(WriteMergedJournal(*ShownFromJournals(merged), saved), std::nullopt);
        const OpenedJournals reopened = OpenJournals({saved});
        QVERIFY2(reopened.results, qPrintable(reopened.error));
        const ReportContent again = ReportFromShown(*ShownFromJournals(reopened));
        QCOMPARE(all.fits.size(), 4);
        QCOMPARE(again.fits.size(), 4);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(again.fits[k].value(QStringLiteral("t50")),
                     all.fits[k].value(QStringLiteral("t50")));
            const ReportFit& mine = own[k / 2].fits[k % 2];
            QCOMPARE(all.fits[k].label, QString::number(k + 1));
            QCOMPARE(all.fits[k].value(QStringLiteral("t50")), mine.value(QStringLiteral("t50")));
            QCOMPARE(all.fits[k].value(QStringLiteral("t75")), mine.value(QStringLiteral("t75")));
            QVERIFY(!mine.value(QStringLiteral("t50")).isEmpty());
        }
    }

    // One A4 page for an individual experiment.
    void individualIsOneA4Page() {
        const QString file = path(QStringLiteral("page.pdf"));
        QCOMPARE(WriteReport(Individual().content(), file), std::nullopt);
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x "
                                                                 "84[12](\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(info));
        QCOMPARE(pdfPages(file), 1);
        // Its fonts are in the file, each with its map back to the text.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {file}).split('\n');
        const QRegularExpression flags(
            QStringLiteral("(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
        int checked = 0;
        for (const QString& line : fonts.mid(2)) {
            const QRegularExpressionMatch m = flags.match(line);
            if (!m.hasMatch())
                continue;
            ++checked;
            QVERIFY2(m.captured(1) == QLatin1String("yes") && m.captured(3) == QLatin1String("yes"),
                     qPrintable(line));
        }
        QVERIFY(checked > 0);
    }

    // A hundred subjects: the table and the list run onto further pages, the
    // header row repeated, and every subject's t50 is there with its interval.
    void groupListRunsOntoMorePages() {
        const Group g(100);
        const ReportContent c = g.content();
        const QString file = path(QStringLiteral("group.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const int pages = pdfPages(file);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString text = pdfText(file);
        for (int s = 1; s <= 100; ++s) {
            const ReportFit& fit = c.fits[s - 1];
            QVERIFY2(hasRow(text, {QString::number(s), fit.value(QStringLiteral("t50")),
                                   fit.value(QStringLiteral("t75"))}),
                     qPrintable(QString::number(s)));
            QVERIFY(hasRow(text, c.table[s]));
        }
        const QString last = pdfText(file, {QStringLiteral("-f"), QString::number(pages),
                                            QStringLiteral("-l"), QString::number(pages)});
        QVERIFY(hasRow(last, {QStringLiteral("100"), c.fits[99].value(QStringLiteral("t50"))}));
        // Each page says whose it is and which it is.
        for (int page = 1; page <= pages; ++page) {
            const QString one = pdfText(file, {QStringLiteral("-f"), QString::number(page),
                                               QStringLiteral("-l"), QString::number(page)});
            QVERIFY2(
                words(one).contains(QStringLiteral("опыт %1 · стр. %2").arg(c.runId).arg(page)),
                qPrintable(one));
        }
        QVERIFY(hasRow(
            last, {QStringLiteral("Испытуемый"), QStringLiteral("t50"), QStringLiteral("t75")}));
        QVERIFY(!c.drawGraph); // no pair was compared
        QVERIFY(c.conclusion.isEmpty());
        QVERIFY(!text.contains(QStringLiteral("генеральной")));
    }

    // The report's graph puts each point where its axes say: the first
    // curve's black, the second's white with a black ring; with the fits,
    // their curves are drawn over them and the picture changes.
    void graphPointsAndFits_data() {
        QTest::addColumn<int>("curves");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("two series") << 2 << false;
        QTest::newRow("one subject") << 1 << false;
        QTest::newRow("two series, fitted") << 2 << true;
        QTest::newRow("one subject, fitted") << 1 << true;
    }
    void graphPointsAndFits() {
        QFETCH(int, curves);
        QFETCH(bool, fitted);
        // 110-605 ms, four trials a step, each rising from its own step on.
        std::vector<GraphCurve> drawn;
        for (int k = 0; k < curves; ++k) {
            SeriesCounts counts;
            for (int step = 2; step <= 11; ++step)
                counts.push_back({step, std::clamp(step - 3 - 2 * k, 0, 4), 4});
            drawn.push_back({counts, std::nullopt});
        }
        const QRect box(0, 0, int(ReportMm(80)), int(ReportMm(62)));
        const auto picture = [&box](const std::vector<GraphCurve>& c) {
            QImage image(box.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            DrawReportGraph(c)(p, box);
            return image;
        };
        const QImage plain = picture(drawn);
        if (fitted) {
            std::vector<GraphCurve> withFits = drawn;
            for (GraphCurve& c : withFits)
                c.fit = FitSeries(c.counts, 1e-4, 1, 0);
            QVERIFY(withFits.front().fit->fitted());
            QVERIFY(picture(withFits) != plain);
        }
        const GraphLayout g(QRectF(box), TimeAxisOver(110, 605), ReportMm(1));
        QCOMPARE(g.axis().from, 100.0);
        QCOMPARE(g.axis().to, 700.0);
        for (int k = 0; k < curves; ++k)
            for (const StepCounts& c : drawn[std::size_t(k)].counts) {
                // Where both curves have a point, the second's is on top.
                if (k == 0 && curves == 2 &&
                    std::find(drawn[1].counts.begin(), drawn[1].counts.end(), c) !=
                        drawn[1].counts.end())
                    continue;
                const QPoint centre =
                    QPointF(g.x(c.step * 55.0), g.y(double(c.right) / c.trials)).toPoint();
                // Off the centre, away from the lines joining the points.
                const QColor inside = plain.pixelColor(centre + QPoint(0, 3));
                QVERIFY2(k == 0 ? inside == Qt::black : inside == Qt::white,
                         qPrintable(QStringLiteral("%1 at step %2").arg(k).arg(c.step)));
                QCOMPARE(plain.pixelColor(centre + QPoint(0, int(ReportMm(0.8)))).lightness() < 128,
                         true);
            }
    }

    // An existing report is replaced whole; a report that cannot be written
    // leaves the old file as it was and no temporary file beside it.
    void replacesAtomically() {
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(2 * 1024 * 1024, 'x'));
        }
        QCOMPARE(WriteReport(Individual().content(), file), std::nullopt);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(!bytes.contains("xxxxxxxx"));
        QCOMPARE(pdfPages(file), 1);

        // Files may grow no further than 4 KiB: the new report cannot be written.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        limit.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const std::optional<QString> error = WriteReport(Group(100).content(), file);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(file), qPrintable(*error));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("report.pdf")});
    }

    // A folder that does not exist is an error naming the file, and nothing is
    // made.
    void unwritablePlace() {
        const QString file = path(QStringLiteral("no/such/folder/report.pdf"));
        const std::optional<QString> error = WriteReport(Individual().content(), file);
        QVERIFY(error.has_value());
        QVERIFY(error->contains(file));
        QVERIFY(!QFile::exists(file));
    }

    // Two adaptive series: beside each fit the QUEST+ posterior's t50 and
    // t75 with their credible intervals, each step's trials, and the verdict
    // by the likelihood ratio, named with its p.
    // Both forms: each adaptive row's posterior in the report (a group's
    // among its notes), its trials per step; two series' verdict by the test
    // that decided it.
    void adaptiveSeries_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("two series") << false;
        QTest::newRow("a group of two") << true;
    }
    void adaptiveSeries() {
        QFETCH(bool, group);
        TestSupport::AdaptiveRun r =
            TestSupport::TwoSeries(ExposureMethod::Adaptive, {TestSupport::Adaptive(60, 5, 8),
                                                              TestSupport::Adaptive(60, 12, 8)});
        if (group) {
            // One series of two subjects.
            r.state.Params.form = ExperimentForm::Group;
            r.run.series.resize(1);
            r.run.series.front().params.form = ExperimentForm::Group;
        }
        const ShownResultsPtr shown = ShownFromExperiment(r.state, r.run);
        QCOMPARE(shown->group(), group);
        const ReportContent c = ReportFromShown(*shown);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("adaptive.pdf"));
        QCOMPARE(WriteReport(c, file), std::nullopt);
        const QString text = words(pdfText(file));
        for (const ShownRow& row : shown->rows) {
            QVERIFY(row.posterior);
            for (const FitFigure& f : PosteriorFigures(*row.posterior, DecimalSeparator())) {
                QVERIFY2(text.contains(words(f.name)), qPrintable(f.name));
                QVERIFY2(text.contains(words(f.value)), qPrintable(f.value + "\n" + text));
            }
        }
        // A group's two subjects compared as two series are, by the same test.
        QVERIFY2(text.contains(words(VerdictTestText(VerdictOf(*shown), DecimalSeparator()))),
                 qPrintable(text));
        if (!group) {
            const RowsVerdict v = VerdictOf(*shown);
            QCOMPARE(v.test, VerdictTest::LikelihoodRatio);
            QVERIFY(!v.same);
            QVERIFY2(text.contains(words(VerdictTestText(v, DecimalSeparator()))),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("χ², 3 степени свободы")));
            QVERIFY(text.contains(words(DifferenceText())));
        }
        for (const ShownRow& row : shown->rows) {
            const QString first = StepTrialsText(row).section(QStringLiteral("; "), 0, 0);
            QVERIFY2(text.contains(words(first)), qPrintable(first + "\n" + text));
        }
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
