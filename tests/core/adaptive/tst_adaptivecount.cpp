// An adaptive series as the flow runs it: its length, each step the engine's
// choice from the answers so far, each subject of a group from a uniform
// prior of its own, and its cells rights over trials.

#include "Shares.h"
#include "adaptive/AdaptiveCount.h"
#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <QTest>

#include <array>
#include <vector>

using TestSupport::exact;

Q_DECLARE_METATYPE(ExperimentForm)

namespace {

// A made-up observer, right more often at longer exposures: whether the
// answer to its i-th trial at this step is right.
bool Answers(int observer, int step, int i) {
    return (step * 5 + i * 3 + observer * 7) % 11 < step / 2 + 3;
}

} // namespace

class TestAdaptiveCount : public QObject {
    Q_OBJECT

private slots:
    void seriesFollowTheEngine_data() {
        QTest::addColumn<ExperimentForm>("form");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<int>("symbols");
        QTest::newRow("individual, both series, 20")
            << ExperimentForm::Individual << 55 << 990 << 20 << 2 << 1;
        QTest::newRow("individual, steps 3..11, 33")
            << ExperimentForm::Individual << 165 << 605 << 33 << 2 << 3;
        QTest::newRow("group of three, 24, steps 2..15")
            << ExperimentForm::Group << 110 << 825 << 24 << 3 << 2;
    }
    void seriesFollowTheEngine() {
        QFETCH(ExperimentForm, form);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(int, length);
        QFETCH(int, subjects);
        QFETCH(int, symbols);
        ExperimentParameters p;
        p.form = form;
        p.method = ExposureMethod::Adaptive;
        p.minExposureMs = minMs;
        p.maxExposureMs = maxMs;
        p.symbolCount = symbols;
        p.adaptiveTrials = length;
        const int minStep = MinStep(p), maxStep = MaxStep(p);

        ExperimentState s;
        AdaptiveSeries series;
        QCOMPARE(series.engine(), nullptr);
        for (int subject = 0; subject < subjects; ++subject) {
            series.Start(s, p);
            // The reference: an engine of its own, fed the same answers.
            QuestState start;
            start.minStep = minStep;
            start.maxStep = maxStep;
            start.guessRate = GuessRate(p);
            QCOMPARE(AdaptiveStart(p), start);
            QuestPlus reference(start);
            std::array<int, kMaxExposureStep + 1> trials{}, rights{};
            std::vector<std::int16_t> run;
            for (int i = 0; i < length; ++i) {
                QCOMPARE(int(s.ExposureStep), reference.NextStep());
                const int step = s.ExposureStep;
                QVERIFY(step >= minStep && step <= maxStep);
                QCOMPARE(int(s.TrialNo), trials[std::size_t(step)]);
                run.push_back(std::int16_t(step));
                const bool right = Answers(subject, step, i);
                reference.Record(step, right);
                ++trials[std::size_t(step)];
                rights[std::size_t(step)] += right ? 1 : 0;
                const AnswerOutcome outcome = series.Count(s, right, p);
                QCOMPARE(outcome, i + 1 == length ? AnswerOutcome::SubjectComplete
                                                  : AnswerOutcome::NextTrial);
                QCOMPARE(series.engine()->State(), reference.State());
            }
            QCOMPARE(s.SubjectNo, subject + 1);
            QCOMPARE(s.Steps, run);
            QCOMPARE(int(s.ExposureStep), maxStep + 1);
            QCOMPARE(s.StepsDone, 0);
            QCOMPARE(int(s.TrialNo), 0);
            for (int step = 0; step <= kMaxExposureStep; ++step) {
                const std::size_t k = std::size_t(step);
                const double share = trials[k] > 0 ? double(rights[k]) / trials[k] : 0.0;
                QCOMPARE(exact(s.ResultMatrix[std::size_t(subject)][k]), exact(share));
            }
        }
        // Each subject had an engine of its own: the last one's answers alone.
        QCOMPARE(int(series.engine()->State().answers.size()), length);
    }
};

QTEST_GUILESS_MAIN(TestAdaptiveCount)
#include "tst_adaptivecount.moc"
