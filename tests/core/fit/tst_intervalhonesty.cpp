// When a threshold's bootstrap interval is one the data can give: on the
// borders of the rule by hand, and on fits of counts a class really makes.

#include "fit/IntervalHonesty.h"
#include "fit/PsychometricFit.h"

#include <QTest>

namespace {

// A fitted series over 55-220 ms with 2000 resamples and a t50 at 120 ms.
FitResult Fitted(double low, double high, int below, int above) {
    FitResult fit;
    fit.status = FitStatus::Fitted;
    fit.shortestMs = 55;
    fit.longestMs = 220;
    fit.resamples = 2000;
    fit.t50 = {0.5, ThresholdPlace::Inside, 120, low, high, below, above};
    return fit;
}

} // namespace

class TestIntervalHonesty : public QObject {
    Q_OBJECT
private slots:
    // 2.5 % of 2000 is 50 resamples: 50 beyond still closes the end, 51 open it.
    void rule_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("above");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("lowOpen");
        QTest::addColumn<bool>("highOpen");
        QTest::newRow("closed") << 96.3 << 151.8 << 0 << 3 << true << false << false;
        QTest::newRow("50 below") << 55.2 << 151.8 << 50 << 0 << true << false << false;
        QTest::newRow("51 below") << 55.0 << 151.8 << 51 << 0 << true << true << false;
        QTest::newRow("400 above") << 96.3 << 220.0 << 0 << 400 << true << false << true;
        QTest::newRow("both ends open") << 55.0 << 220.0 << 60 << 60 << false << true << true;
        QTest::newRow("one point") << 81.2 << 81.2 << 0 << 0 << false << false << false;
        QTest::newRow("within a millisecond") << 80.6 << 81.4 << 0 << 0 << false << false << false;
        QTest::newRow("a millisecond apart") << 80.6 << 81.6 << 0 << 0 << true << false << false;
    }
    void rule() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, below);
        QFETCH(int, above);
        QFETCH(bool, given);
        QFETCH(bool, lowOpen);
        QFETCH(bool, highOpen);
        const FitResult fit = Fitted(low, high, below, above);
        const HonestInterval i = IntervalHonesty(fit, fit.t50);
        QCOMPARE(i.given, given);
        QCOMPARE(i.lowOpen, lowOpen);
        QCOMPARE(i.highOpen, highOpen);
        QCOMPARE(i.lowMs, lowOpen ? 55.0 : low);
        QCOMPARE(i.highMs, highOpen ? 220.0 : high);
    }

    // No interval for a threshold the data do not place, nor without resamples.
    void noneOutside() {
        FitResult fit = Fitted(96.3, 151.8, 0, 0);
        fit.t50.place = ThresholdPlace::Above;
        QVERIFY(!IntervalHonesty(fit, fit.t50).given);
        fit = Fitted(96.3, 151.8, 0, 0);
        fit.resamples = 0;
        QVERIFY(!IntervalHonesty(fit, fit.t50).given);
        fit = Fitted(96.3, 151.8, 0, 0);
        fit.status = FitStatus::TooFewSteps;
        QVERIFY(!IntervalHonesty(fit, fit.t50).given);
    }

    // Fits of real counts: two trials a step, all wrong below 165 ms and all
    // right from it on (a matrix of digits), leave every resample as it was;
    // ten trials over the whole range give a closed interval.
    void fittedCounts_data() {
        QTest::addColumn<int>("trials");
        QTest::addColumn<bool>("given");
        QTest::newRow("two trials, all or nothing") << 2 << false;
        QTest::newRow("ten trials, a rise") << 10 << true;
    }
    void fittedCounts() {
        QFETCH(int, trials);
        QFETCH(bool, given);
        SeriesCounts counts;
        for (int step = 1; step <= 10; ++step) {
            const int right = trials == 2 ? (step >= 3 ? 2 : 0) : std::clamp(step - 2, 0, 8) + 1;
            counts.push_back({step, right, trials});
        }
        const FitResult fit = FitSeries(counts, 1e-4, 20261231);
        QVERIFY(fit.fitted());
        QCOMPARE(fit.t50.place, ThresholdPlace::Inside);
        QCOMPARE(IntervalHonesty(fit, fit.t50).given, given);
        if (!given)
            QCOMPARE(fit.t50.lowMs, fit.t50.highMs);
    }
};

QTEST_GUILESS_MAIN(TestIntervalHonesty)
#include "tst_intervalhonesty.moc"
