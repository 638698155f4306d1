// The order of a series' exposure steps: every step gets exactly its N
// trials, a run replays its own orders, and the shares come out as the
// ascending order's on the same answers.

#include "Shares.h"
#include "params/ParameterRules.h"
#include "trial/AnswerCount.h"
#include "trial/ExposureOrder.h"

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

using Steps = std::vector<std::int16_t>;
using TestSupport::exact;

namespace {

ExperimentParameters params(int minStep, int maxStep, int trials, ExposureMethod method) {
    ExperimentParameters p;
    p.minExposureMs = minStep * 55;
    p.maxExposureMs = maxStep * 55;
    p.trialsPerStep = trials;
    p.method = method;
    return p;
}

const QUuid kRun = QUuid::fromString(QStringLiteral("5b0c3f0e-8a43-4d2e-9a7c-1f0e2d3c4b5a"));

// Whether an answer is right, from the step and the trial's number in it
// alone, so that any order gives each step the same answers.
bool rightAt(int step, int trialNo) {
    return (step * 7 + trialNo * 3) % 5 < 2;
}

} // namespace

class TestExposureOrder : public QObject {
    Q_OBJECT
private slots:
    void everyStepGetsItsTrials_data() {
        QTest::addColumn<int>("minStep");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("run");
        const QStringList runs{QStringLiteral("5b0c3f0e-8a43-4d2e-9a7c-1f0e2d3c4b5a"),
                               QStringLiteral("00000000-0000-0000-0000-000000000000"),
                               QStringLiteral("ffffffff-ffff-4fff-bfff-ffffffffffff")};
        for (int trials : {2, 5, 10, 20})
            for (auto [minStep, maxStep] : {std::pair{1, 18}, std::pair{1, 1}, std::pair{18, 18},
                                            std::pair{3, 9}, std::pair{17, 18}})
                for (int r = 0; r < runs.size(); ++r)
                    QTest::addRow("N %d, steps %d..%d, run %d, series %d", trials, minStep, maxStep,
                                  r, r + 1)
                        << minStep << maxStep << trials << r + 1 << runs[r];
    }
    void everyStepGetsItsTrials() {
        QFETCH(int, minStep);
        QFETCH(int, maxStep);
        QFETCH(int, trials);
        QFETCH(int, series);
        QFETCH(QString, run);
        const QUuid id = QUuid::fromString(run);
        const Steps ascending =
            SeriesSteps(params(minStep, maxStep, trials, ExposureMethod::Ascending), id, series);
        const Steps random =
            SeriesSteps(params(minStep, maxStep, trials, ExposureMethod::Random), id, series);
        Steps expected;
        for (int step = minStep; step <= maxStep; ++step)
            for (int t = 0; t < trials; ++t)
                expected.push_back(std::int16_t(step));
        QCOMPARE(ascending, expected);
        std::map<int, int> counts;
        for (std::int16_t step : random)
            ++counts[step];
        QCOMPARE(int(counts.size()), maxStep - minStep + 1);
        for (auto [step, count] : counts) {
            QVERIFY(step >= minStep && step <= maxStep);
            QCOMPARE(count, trials);
        }
        // Of more than one step and a dozen trials, a shuffle that leaves the
        // blocks as they were is less likely than one in 900.
        if (maxStep > minStep && random.size() >= 12)
            QVERIFY(random != ascending);
    }

    // The same shuffle from the run id, worked out by Python's hashlib and
    // NumPy's Mersenne twister.
    void theShuffleIsGslsOwn_data() {
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("minStep");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<int>("trials");
        QTest::newRow("all steps, N 5") << kRun.toString(QUuid::WithoutBraces) << 1 << 1 << 18 << 5;
        QTest::newRow("all steps, N 20, subject 100")
            << QStringLiteral("ffffffff-ffff-4fff-bfff-ffffffffffff") << 100 << 1 << 18 << 20;
        QTest::newRow("no run id, series 2")
            << QStringLiteral("00000000-0000-0000-0000-000000000000") << 2 << 3 << 7 << 2;
        QTest::newRow("two steps, N 10")
            << QStringLiteral("0f1e2d3c-4b5a-4697-8877-665544332211") << 37 << 17 << 18 << 10;
    }
    void theShuffleIsGslsOwn() {
        QFETCH(QString, run);
        QFETCH(int, series);
        QFETCH(int, minStep);
        QFETCH(int, maxStep);
        QFETCH(int, trials);
        QProcess python;
        python.start(QStringLiteral(PERCEPTION_PYTHON),
                     {QStringLiteral(ORDER_REFERENCE), run, QString::number(series),
                      QString::number(minStep), QString::number(maxStep), QString::number(trials)});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        Steps reference;
        for (const QByteArray& step : python.readAllStandardOutput().trimmed().split(' '))
            reference.push_back(std::int16_t(step.toInt()));
        QCOMPARE(SeriesSteps(params(minStep, maxStep, trials, ExposureMethod::Random),
                             QUuid::fromString(run), series),
                 reference);
    }

    void parametersWithoutAStepGiveNone() {
        QVERIFY(SeriesSteps(params(5, 4, 5, ExposureMethod::Random), kRun, 1).empty());
        QVERIFY(SeriesSteps(params(0, 4, 5, ExposureMethod::Ascending), kRun, 1).empty());
        QVERIFY(SeriesSteps(params(1, 19, 5, ExposureMethod::Random), kRun, 1).empty());
        QVERIFY(SeriesSteps(params(1, 4, 0, ExposureMethod::Random), kRun, 1).empty());
    }

    // A run replays its orders; each series (subject) and each run has its
    // own. The ascending order is no one's.
    void theRunAndTheSeriesChooseTheOrder() {
        const ExperimentParameters p = params(1, 18, 5, ExposureMethod::Random);
        const QUuid other =
            QUuid::fromString(QStringLiteral("5b0c3f0e-8a43-4d2e-9a7c-1f0e2d3c4b5b"));
        std::vector<Steps> orders;
        for (int series = 1; series <= 100; ++series) {
            const Steps order = SeriesSteps(p, kRun, series);
            QCOMPARE(SeriesSteps(p, kRun, series), order);
            QVERIFY(SeriesSteps(p, other, series) != order);
            orders.push_back(order);
        }
        std::sort(orders.begin(), orders.end());
        QVERIFY(std::adjacent_find(orders.begin(), orders.end()) == orders.end());
        QVERIFY(SeriesOrderSeed(kRun, 1) != SeriesOrderSeed(kRun, 2));
        QVERIFY(SeriesOrderSeed(kRun, 1) != SeriesOrderSeed(other, 1));
    }

    // The count walks any order: each trial at its step, numbered within it,
    // and the cells the ascending order's to the last digit.
    void countsAnyOrderAsTheAscending_data() {
        QTest::addColumn<int>("minStep");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("subjectNo");
        QTest::newRow("all steps, N 5") << 1 << 18 << 5 << 0;
        QTest::newRow("three steps, N 10") << 4 << 6 << 10 << 1;
        QTest::newRow("one step, N 20") << 9 << 9 << 20 << 41;
        QTest::newRow("N 3, the last row") << 10 << 18 << 3 << 99;
    }
    void countsAnyOrderAsTheAscending() {
        QFETCH(int, minStep);
        QFETCH(int, maxStep);
        QFETCH(int, trials);
        QFETCH(int, subjectNo);
        std::array<ExperimentState, 2> states;
        for (ExposureMethod method : {ExposureMethod::Ascending, ExposureMethod::Random}) {
            ExperimentState& s = states[method == ExposureMethod::Random];
            s.SubjectNo = subjectNo;
            const ExperimentParameters p = params(minStep, maxStep, trials, method);
            const Steps steps = SeriesSteps(p, kRun, 7);
            StartSteps(s, steps);
            std::map<int, int> seen;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                QCOMPARE(s.ExposureStep, steps[i]);
                QCOMPARE(int(s.TrialNo), seen[steps[i]]++);
                QCOMPARE(s.StepsDone, int(i));
                const AnswerOutcome outcome =
                    CountAnswer(s, rightAt(s.ExposureStep, s.TrialNo), p, steps);
                QCOMPARE(outcome, i + 1 == steps.size() ? AnswerOutcome::SubjectComplete
                                                        : AnswerOutcome::NextTrial);
            }
            QCOMPARE(s.SubjectNo, subjectNo + 1);
            QCOMPARE(int(s.ExposureStep), maxStep + 1);
            QCOMPARE(int(s.TrialNo), 0);
            QCOMPARE(s.StepsDone, 0);
        }
        for (std::size_t row = 0; row < kMaxSubjects; ++row)
            for (std::size_t step = 0; step <= kMaxExposureStep; ++step)
                QCOMPARE(exact(states[1].ResultMatrix[row][step]),
                         exact(states[0].ResultMatrix[row][step]));
        QVERIFY(states[0].ResultMatrix[std::size_t(subjectNo)][std::size_t(maxStep)] > 0);
    }
};

QTEST_GUILESS_MAIN(TestExposureOrder)
#include "tst_exposureorder.moc"
