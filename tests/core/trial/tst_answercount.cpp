// Answers counted without a window: what is right, and where each answer
// leaves the trial, the step, the subject and the share.

#include "Shares.h"
#include "trial/AnswerCount.h"
#include "trial/ExposureOrder.h"

#include <QTest>

#include <array>
#include <vector>

using TestSupport::exact;

class TestAnswerCount : public QObject {
    Q_OBJECT
private slots:
    void answerComparison_data() {
        QTest::addColumn<QString>("stimulus");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");
        QTest::newRow("digits") << "4711"
                                << "4711" << true;
        QTest::newRow("digits swapped") << "4711"
                                        << "4171" << false;
        QTest::newRow("capitals and signs") << "A#Y."
                                            << "A#Y." << true;
        // Only the stimulus is put into capitals before the comparison, not the answer. That is
        // why "A#Y." matches the stimulus "a#Y." while the identical text "a#Y." two rows on does
        // not.
        QTest::newRow("lower-case a taken as capital") << "a#Y."
                                                       << "A#Y." << true;
        QTest::newRow("lower-case a and b") << "ab9b"
                                            << "AB9B" << true;
        // The box never holds a lower-case letter; such text is not the stimulus.
        QTest::newRow("lower case not as the box shows it") << "a#Y."
                                                            << "a#Y." << false;
        // These four symbols have codes between "Z" and "a", so a conversion that shifted every
        // code above the capitals would turn "`" into "@" and fail here.
        QTest::newRow("signs that have no case") << "[`^_"
                                                 << "[`^_" << true;
        QTest::newRow("symbol missing") << "A#Y."
                                        << "A#Y" << false;
        QTest::newRow("symbol added") << "A#Y."
                                      << "A#Y.." << false;
        // Blanks are not trimmed on either side: a leading or trailing one makes the answer wrong,
        // also when the letters match after the change of case.
        QTest::newRow("leading blank") << "A#Y."
                                       << " A#Y." << false;
        QTest::newRow("trailing blank") << "A#Y."
                                        << "A#Y. " << false;
        QTest::newRow("lower-case with trailing blank") << "a#Y."
                                                        << "A#Y. " << false;
        QTest::newRow("empty answer") << "0082"
                                      << "" << false;
        // Two empty texts are equal, so this counts as right; there is no special case for an
        // answer left blank.
        QTest::newRow("empty stimulus, empty answer") << ""
                                                      << "" << true;
    }
    void answerComparison() {
        QFETCH(QString, stimulus);
        QFETCH(QString, answer);
        QFETCH(bool, right);
        // The answer goes first and the stimulus second. The order matters, since only the
        // stimulus changes case.
        QCOMPARE(AnswerIsRight(answer, ShortString<9>(stimulus.toStdString())), right);
    }

    // Of the symbols a stimulus can hold (codes 33..98) only "a" and "b" are
    // letters with a capital.
    void answerBoxCase() {
        for (int code = 33; code <= 98; ++code) {
            const QChar symbol(code);
            const QChar shown = code == 'a' ? QChar('A') : code == 'b' ? QChar('B') : symbol;
            QCOMPARE(AnswerBoxCase(symbol), shown);
        }
        // "z" lies beyond the codes a stimulus can hold, so the conversion has to be a general one
        // and not just a pair of exceptions for "a" and "b".
        QCOMPARE(AnswerBoxCase(QChar('z')), QChar('Z'));
        QCOMPARE(AsAnswerBoxShows(ShortString<9>("ab9b#Y.")), QStringLiteral("AB9B#Y."));
    }

    // Walks one subject through its steps with a given pattern of answers; a
    // cell ends as the sum of its right answers' 1/N.
    void countAnswers_data() {
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("minStep");
        QTest::addColumn<int>("maxStep");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<std::vector<int>>("rightPerStep");
        QTest::addColumn<std::vector<double>>("shares");
        QTest::newRow("three steps, N 5") << 5 << 2 << 4 << 0 << std::vector<int>{3, 0, 5}
                                          << std::vector<double>{0.6000000000000001, 0.0, 1.0};
        QTest::newRow("one step, N 2")
            << 2 << 10 << 10 << 0 << std::vector<int>{1} << std::vector<double>{0.5};
        QTest::newRow("one step, N 20") << 20 << 18 << 18 << 1 << std::vector<int>{17}
                                        << std::vector<double>{0.8500000000000002};
        QTest::newRow("all eighteen steps, N 5")
            << 5 << 1 << 18 << 0
            << std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 5}
            << std::vector<double>{0.0,
                                   0.2,
                                   0.4,
                                   0.6000000000000001,
                                   0.8,
                                   1.0,
                                   1.0,
                                   0.8,
                                   0.6000000000000001,
                                   0.4,
                                   0.2,
                                   0.0,
                                   0.2,
                                   0.4,
                                   0.6000000000000001,
                                   0.8,
                                   1.0,
                                   1.0};
        // Sums that are not the count divided by N: 0.3, 0.8, 0.9 and 1 would be.
        QTest::newRow("four steps, N 10")
            << 10 << 3 << 6 << 0 << std::vector<int>{3, 8, 9, 10}
            << std::vector<double>{0.30000000000000004, 0.7999999999999999, 0.8999999999999999,
                                   0.9999999999999999};
        QTest::newRow("all of 9, a hair above 1")
            << 9 << 7 << 7 << 0 << std::vector<int>{9} << std::vector<double>{1.0000000000000002};
        QTest::newRow("row of subject 42") << 3 << 17 << 18 << 41 << std::vector<int>{2, 3}
                                           << std::vector<double>{0.6666666666666666, 1.0};
        // Only the low 16 bits of the subject count index the matrix.
        QTest::newRow("subject count beyond 16 bits")
            << 4 << 5 << 5 << 65536 + 7 << std::vector<int>{4} << std::vector<double>{1.0};
    }
    void countAnswers() {
        QFETCH(int, trials);
        QFETCH(int, minStep);
        QFETCH(int, maxStep);
        QFETCH(int, subjectNo);
        QFETCH(std::vector<int>, rightPerStep);
        QFETCH(std::vector<double>, shares);
        ExperimentState s;
        s.SubjectNo = subjectNo;
        ExperimentParameters p;
        p.minExposureMs = minStep * 55;
        p.maxExposureMs = maxStep * 55;
        p.trialsPerStep = trials;
        const std::vector<std::int16_t> steps = SeriesSteps(p, {}, subjectNo + 1);
        StartSteps(s, steps);
        const int row = subjectNo & 0xFFFF;
        int answers = 0;
        const int total = (maxStep - minStep + 1) * trials;
        for (int step = minStep; step <= maxStep; ++step) {
            for (int t = 0; t < trials; ++t) {
                QCOMPARE(int(s.ExposureStep), step);
                QCOMPARE(int(s.TrialNo), t);
                const bool right = t < rightPerStep[std::size_t(step - minStep)];
                const AnswerOutcome outcome = CountAnswer(s, right, p, steps);
                ++answers;
                QCOMPARE(outcome, answers == total ? AnswerOutcome::SubjectComplete
                                                   : AnswerOutcome::NextTrial);
                QCOMPARE(s.SubjectNo, answers == total ? subjectNo + 1 : subjectNo);
            }
        }
        QCOMPARE(int(s.ExposureStep), maxStep + 1);
        QCOMPARE(int(s.TrialNo), 0);
        for (int step = 1; step <= kMaxExposureStep; ++step) {
            const double expected =
                step >= minStep && step <= maxStep ? shares[std::size_t(step - minStep)] : 0.0;
            QCOMPARE(exact(s.ResultMatrix[std::size_t(row)][std::size_t(step)]), exact(expected));
        }
        // Nothing outside the subject's row is touched.
        for (int r = 0; r < kMaxSubjects; ++r)
            if (r != row)
                for (int step = 0; step <= kMaxExposureStep; ++step)
                    QCOMPARE(s.ResultMatrix[std::size_t(r)][std::size_t(step)], 0.0);
    }
    // The adaptive method: the steps come as the engine chose them, any order,
    // unequal trials a step; a cell is rights / trials at its step, a step
    // never run stays 0, and the series ends at its adaptiveTrials-th answer.
    void countAdaptiveAnswers_data() {
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<std::vector<std::int16_t>>("steps");
        QTest::addColumn<std::vector<int>>("rights");
        // 20 trials: 7 at step 9, 6 at 4, 4 at 12, 2 at 18, 1 at 1.
        QTest::newRow("twenty, five steps")
            << 0 << std::vector<std::int16_t>{9, 9, 4, 12, 9, 4,  4, 18, 9,  12,
                                              1, 4, 9, 12, 4, 18, 9, 4,  12, 9}
            << std::vector<int>{1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1};
        QTest::newRow("one step all along, row 3")
            << 2 << std::vector<std::int16_t>(21, 6)
            << std::vector<int>{1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0};
        QTest::newRow("twenty-two, all wrong")
            << 0 << std::vector<std::int16_t>{3, 17, 3, 17, 3, 17, 3, 17, 3, 17, 8,
                                              3, 17, 3, 17, 3, 17, 3, 17, 3, 17, 8}
            << std::vector<int>(22, 0);
    }
    void countAdaptiveAnswers() {
        QFETCH(int, subjectNo);
        QFETCH(std::vector<std::int16_t>, steps);
        QFETCH(std::vector<int>, rights);
        ExperimentParameters p;
        p.method = ExposureMethod::Adaptive;
        p.minExposureMs = 55;
        p.maxExposureMs = 18 * 55;
        p.trialsPerStep = 5; // not the adaptive method's: it must not count
        p.adaptiveTrials = int(steps.size());
        ExperimentState s;
        s.SubjectNo = subjectNo;
        StartSteps(s, steps);
        std::array<int, kMaxExposureStep + 1> trials{}, right{};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int step = steps[i];
            QCOMPARE(int(s.ExposureStep), step);
            QCOMPARE(int(s.TrialNo), trials[std::size_t(step)]);
            const AnswerOutcome outcome = CountAnswer(s, rights[i] != 0, p, steps);
            ++trials[std::size_t(step)];
            right[std::size_t(step)] += rights[i];
            const bool last = i + 1 == steps.size();
            QCOMPARE(outcome, last ? AnswerOutcome::SubjectComplete : AnswerOutcome::NextTrial);
            QCOMPARE(s.SubjectNo, last ? subjectNo + 1 : subjectNo);
            QCOMPARE(exact(s.ResultMatrix[std::size_t(subjectNo)][std::size_t(step)]),
                     exact(double(right[std::size_t(step)]) / trials[std::size_t(step)]));
        }
        QCOMPARE(int(s.ExposureStep), 19);
        QCOMPARE(int(s.TrialNo), 0);
        QCOMPARE(s.StepsDone, 0);
        for (int r = 0; r < kMaxSubjects; ++r)
            for (int step = 0; step <= kMaxExposureStep; ++step) {
                const std::size_t k = std::size_t(step);
                const double expected =
                    r == subjectNo && trials[k] > 0 ? double(right[k]) / trials[k] : 0.0;
                QCOMPARE(exact(s.ResultMatrix[std::size_t(r)][k]), exact(expected));
            }
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestAnswerCount)
#include "tst_answercount.moc"
