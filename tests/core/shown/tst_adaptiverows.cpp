// Rows whose steps ran unequal trials (the adaptive method): their QUEST+
// posterior, kept in the results and the same from a journal opened again,
// and which test judges two of them.

#include "AdaptiveRuns.h"
#include "journal/JournalMerge.h"
#include "shown/AdaptiveRows.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>

using namespace TestSupport;

Q_DECLARE_METATYPE(std::vector<QuestAnswer>)

namespace {

// The ascending order's series: N trials at every step.
// Below `rightFromStep` one answer of each step is right, or none.
std::vector<QuestAnswer> Ascending(int n, int rightFromStep, bool oneRightBelow = true) {
    std::vector<QuestAnswer> answers;
    for (int step = 1; step <= kMaxExposureStep; ++step)
        for (int i = 0; i < n; ++i)
            answers.push_back({step, step >= rightFromStep || (oneRightBelow && i == 0)});
    return answers;
}

// The run as one journal opened: its trials, each series a subject of it.
OpenedJournals Opened(const AdaptiveRun& r) {
    OpenedJournals o;
    JournalResults results;
    results.state = r.state;
    o.results = results;
    Journal j;
    j.path = QStringLiteral("adaptive.csv");
    for (const TrialRecord& t : r.run.trials)
        j.trials.push_back({t, int(j.trials.size()) + 2, {}});
    o.journals.push_back(j);
    std::size_t first = 0;
    for (const SeriesRecord& series : r.run.series) {
        std::size_t count = 0;
        for (const TrialRecord& t : r.run.trials)
            count += t.subject == series.series;
        o.subjects.push_back({0, series.series, first, count});
        o.sources.push_back({r.run.runId, series.series, j.path, series});
        first += count;
    }
    return o;
}

void ComparePosterior(const QuestSummary& got, const QuestSummary& want) {
    QCOMPARE(got.trials, want.trials);
    for (const auto& [g, w] : {std::pair{got.t50, want.t50}, std::pair{got.t75, want.t75}}) {
        QCOMPARE(g.ms, w.ms);
        QCOMPARE(g.lowMs, w.lowMs);
        QCOMPARE(g.highMs, w.highMs);
    }
}

} // namespace

class TestAdaptiveRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each adaptive row's posterior is the engine's fed its answers in
    // order, counted from its trials; written as a journal and opened again
    // it is the same figure for figure. Ascending rows have none.
    void posteriorKeptAndReopened() {
        const std::vector<QuestAnswer> first = Adaptive(40, 6, 7);
        const std::vector<QuestAnswer> second = Adaptive(30, 9, 5);
        const AdaptiveRun r = TwoSeries(ExposureMethod::Adaptive, {first, second});
        const ShownResultsPtr here = ShownFromExperiment(r.state, r.run);
        QCOMPARE(here->rows.size(), std::size_t(2));

        for (std::size_t k = 0; k < 2; ++k) {
            const ShownRow& row = here->rows[k];
            QVERIFY(row.posterior);
            const std::vector<QuestAnswer>& answers = k == 0 ? first : second;
            const QuestPlus engine({1, 18, GuessRate(r.state.Params), answers});
            ComparePosterior(*row.posterior, engine.Summary());
            // Only the steps run are counted, each with its own trials.
            int trials = 0;
            for (const StepCounts& c : row.counts) {
                QVERIFY(c.trials > 0);
                trials += c.trials;
            }
            QCOMPARE(trials, int(answers.size()));
            QVERIFY(row.counts.size() < std::size_t(kMaxExposureStep));
        }

        // The same trials as a journal gives them back (its reader's part is
        // the journal's own): the rows' posterior is worked out again.
        const ShownResultsPtr again = ShownFromJournals(Opened(r));
        QVERIFY(again);
        QCOMPARE(again->rows.size(), std::size_t(2));
        for (std::size_t k = 0; k < 2; ++k) {
            QCOMPARE(again->rows[k].counts, here->rows[k].counts);
            QVERIFY(again->rows[k].posterior);
            ComparePosterior(*again->rows[k].posterior, *here->rows[k].posterior);
        }

        const AdaptiveRun ascending =
            TwoSeries(ExposureMethod::Ascending, {Ascending(5, 6), Ascending(5, 8)});
        for (const ShownRow& row : ShownFromExperiment(ascending.state, ascending.run)->rows)
            QVERIFY(!row.posterior);
    }

    // Which test judges two series, and both verdicts of each. Equal N at
    // every step: the specified test on the matrix, as always. Unequal
    // (adaptive, or a hand-edited journal's counts that differ): the
    // likelihood ratio's chi-square p against 1 - confidence.
    void verdict_data() {
        QTest::addColumn<int>("method"); // 0 ascending, 1 adaptive
        QTest::addColumn<std::vector<QuestAnswer>>("first");
        QTest::addColumn<std::vector<QuestAnswer>>("second");
        QTest::addColumn<bool>("likelihoodRatio");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal N, same") << 0 << Ascending(5, 7) << Ascending(5, 7) << false << true;
        QTest::newRow("equal N, different")
            << 0 << Ascending(5, 3) << Ascending(5, 14, false) << false << false;
        std::vector<QuestAnswer> oneMore = Ascending(5, 7);
        oneMore.push_back({7, true});
        QTest::newRow("a step with one trial more, same")
            << 0 << Ascending(5, 7) << oneMore << true << true;
        QTest::newRow("adaptive, same")
            << 1 << Adaptive(90, 8, 9) << Adaptive(90, 8, 9) << true << true;
        QTest::newRow("adaptive, different")
            << 1 << Adaptive(90, 4, 9) << Adaptive(90, 13, 9) << true << false;
    }
    void verdict() {
        QFETCH(int, method);
        QFETCH(std::vector<QuestAnswer>, first);
        QFETCH(std::vector<QuestAnswer>, second);
        QFETCH(bool, likelihoodRatio);
        QFETCH(bool, same);
        const AdaptiveRun r = TwoSeries(
            method ? ExposureMethod::Adaptive : ExposureMethod::Ascending, {first, second});
        ShownResultsPtr shown = ShownFromExperiment(r.state, r.run);
        if (!method) {
            // Counts as a journal gives them, one trial more at a step included.
            auto edited = std::make_shared<ShownResults>(*shown);
            for (std::size_t k = 0; k < 2; ++k)
                edited->rows[k].counts = CountsFromTrials(edited->rows[k].trials, int(k) + 1);
            shown = edited;
        }
        const RowsVerdict v = VerdictOf(*shown);
        QCOMPARE(v.test == VerdictTest::LikelihoodRatio, likelihoodRatio);
        QCOMPARE(v.same, same);
        QCOMPARE(VerdictText(v), same ? AgreementText() : DifferenceText());
        if (!likelihoodRatio) {
            QCOMPARE(v.same,
                     FirstDisagreeingStep(r.state.ResultMatrix, 1, 18, r.state.Params.trialsPerStep,
                                          r.state.Params.confidenceFactor) == 0);
            return;
        }
        // The p is the comparison's own, judged at the operator's confidence.
        const CurveComparison c =
            CompareCurves({shown->rows[0].counts, shown->rows[0].guessRate},
                          {shown->rows[1].counts, shown->rows[1].guessRate}, 0, 0);
        QVERIFY(c.possible);
        QCOMPARE(v.p, c.lrChiSquareP);
        QCOMPARE(v.same, c.lrChiSquareP >= 1 - r.state.Params.confidence);
        QVERIFY(
            VerdictTestText(v, QLatin1Char('.')).contains(QStringLiteral("χ², 3 степени свободы")));
    }

    // The posterior's lines name QUEST+, the Bayesian interval and the unit.
    void posteriorLines() {
        QuestSummary s;
        s.t50 = {0.5, std::log(312.4), 312.4, 251.0, 401.6};
        s.t75 = {0.75, std::log(455.0), 455.0, 380.2, 560.0};
        const QList<FitFigure> lines = PosteriorFigures(s, QLatin1Char(','));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].name, QStringLiteral("QUEST+ (апостериорное среднее): t50"));
        QCOMPARE(lines[0].value, QStringLiteral("312 мс, байесовский 95 %: от 251 до 402 мс"));
        QCOMPARE(lines[1].name, QStringLiteral("QUEST+ (апостериорное среднее): t75"));
        QCOMPARE(lines[1].value, QStringLiteral("455 мс, байесовский 95 %: от 380 до 560 мс"));
    }
};

QTEST_MAIN(TestAdaptiveRows)
#include "tst_adaptiverows.moc"
