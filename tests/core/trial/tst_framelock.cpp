/*
 * Checks the arithmetic and decisions behind an exposure with plain numbers, without a display. In
 * the order a series would meet them: a duration becomes a whole number of frames, the request and
 * what the display reports choose the frame-locked or the timed path, and the measured length is
 * then judged, singly or over a list of exposures. A frame count of 0 marks a timed exposure
 * throughout, and steps stand for multiples of 55 ms.
 */
#include "trial/FrameLock.h"

#include <QTest>

// Lets these types serve as column types for addColumn and QFETCH. The declarations have to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(ExposurePath)
Q_DECLARE_METATYPE(ExposurePathRequest)
Q_DECLARE_METATYPE(ExposureOutcome)

namespace {
// A whole rate as a fraction over 1; rates such as 60000/1001 are written out where they are
// needed.
RefreshRate hz(std::uint64_t n) {
    return {n, 1};
}
} // namespace

class TestFrameLock : public QObject {
    Q_OBJECT
private slots:
    // The expected count is ms * numerator / (1000 * denominator), rounded: 55 * 60 / 1000 = 3.3
    // gives 3 and 110 ms gives 6.6, so 7.
    void targetFramesAreTheNearestWholeFrame_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<quint64>("numerator");
        QTest::addColumn<quint64>("denominator");
        QTest::addColumn<qint64>("frames");
        // 60 Hz: 16.67 ms a frame.
        QTest::newRow("55 ms at 60 Hz, 3.3 frames") << 55 << 60ull << 1ull << 3ll;
        QTest::newRow("110 ms at 60 Hz, 6.6") << 110 << 60ull << 1ull << 7ll;
        // A tie goes up. 16.5 becomes 17, where rounding to the even neighbour would give 16.
        QTest::newRow("275 ms at 60 Hz, a tie at 16.5") << 275 << 60ull << 1ull << 17ll;
        QTest::newRow("990 ms at 60 Hz, 59.4") << 990 << 60ull << 1ull << 59ll;
        // 75 Hz: 13.33 ms.
        QTest::newRow("55 ms at 75 Hz, 4.125") << 55 << 75ull << 1ull << 4ll;
        QTest::newRow("220 ms at 75 Hz, a tie at 16.5") << 220 << 75ull << 1ull << 17ll;
        QTest::newRow("990 ms at 75 Hz, 74.25") << 990 << 75ull << 1ull << 74ll;
        // 120 Hz: 8.33 ms.
        QTest::newRow("55 ms at 120 Hz, 6.6") << 55 << 120ull << 1ull << 7ll;
        QTest::newRow("825 ms at 120 Hz, exactly 99") << 825 << 120ull << 1ull << 99ll;
        QTest::newRow("990 ms at 120 Hz, 118.8") << 990 << 120ull << 1ull << 119ll;
        // 144 Hz: 6.94 ms.
        QTest::newRow("55 ms at 144 Hz, 7.92") << 55 << 144ull << 1ull << 8ll;
        QTest::newRow("495 ms at 144 Hz, 71.28") << 495 << 144ull << 1ull << 71ll;
        QTest::newRow("990 ms at 144 Hz, 142.56") << 990 << 144ull << 1ull << 143ll;
        // A mode's own fraction: 59.94 Hz is 60000/1001.
        QTest::newRow("990 ms at 59.94 Hz, 59.34") << 990 << 60000ull << 1001ull << 59ll;
        // 275 * 60000 / (1000 * 1001) is 16.48, so the count is 16. Taking the rate as a round 60
        // Hz would make it the tie above and give 17, which is why the fraction is kept.
        QTest::newRow("275 ms at 59.94 Hz, 16.48, just short of the tie")
            << 275 << 60000ull << 1001ull << 16ll;
        // Never nothing on screen.
        QTest::newRow("55 ms at 10 Hz, 0.55") << 55 << 10ull << 1ull << 1ll;
        // 0.275 would round to 0; the count is held at one frame at least. The 10 Hz row reaches 1
        // by rounding alone, so this row is the one that tests the limit.
        QTest::newRow("55 ms at 5 Hz, 0.275") << 55 << 5ull << 1ull << 1ll;
    }
    void targetFramesAreTheNearestWholeFrame() {
        QFETCH(int, ms);
        QFETCH(quint64, numerator);
        QFETCH(quint64, denominator);
        QFETCH(qint64, frames);
        QCOMPARE(TargetFrames(ms, RefreshRate{numerator, denominator}), frames);
    }

    void thePathOfASeries_data() {
        QTest::addColumn<ExposurePathRequest>("request");
        QTest::addColumn<bool>("present");
        QTest::addColumn<quint64>("rate"); // 0: none reported
        QTest::addColumn<ExposurePath>("path");
        using R = ExposurePathRequest;
        using P = ExposurePath;
        // Left to itself, the choice needs both Present and a reported rate for frame locking, and
        // falls back to timing if either is missing.
        QTest::newRow("no Present, a rate") << R::Automatic << false << 60ull << P::Timed;
        QTest::newRow("Present, no rate reported") << R::Automatic << true << 0ull << P::Timed;
        QTest::newRow("Present and a rate") << R::Automatic << true << 60ull << P::FrameLocked;
        // Forcing frames makes up for a missing rate but not for a missing Present, as the next
        // row shows.
        QTest::newRow("forced frames, no rate") << R::FrameLocked << true << 0ull << P::FrameLocked;
        QTest::newRow("forced frames, no Present") << R::FrameLocked << false << 60ull << P::Timed;
        QTest::newRow("forced timed") << R::Timed << true << 144ull << P::Timed;
    }
    void thePathOfASeries() {
        QFETCH(ExposurePathRequest, request);
        QFETCH(bool, present);
        QFETCH(quint64, rate);
        QFETCH(ExposurePath, path);
        // A rate of 0 in the table becomes an empty optional, so ChooseExposurePath is never
        // handed a rate of 0 Hz.
        const std::optional<RefreshRate> reported =
            rate ? std::optional<RefreshRate>(hz(rate)) : std::nullopt;
        QCOMPARE(ChooseExposurePath(request, present, reported), path);
    }

    void aMissedFrameIsReportedWithItsStepAndLength() {
        // 60 Hz: 3 frames are 50 ms, 59 frames 983.3 ms.
        const std::vector<TrueExposure> onTime{{1, 3, 50.02}, {18, 59, 983.2}, {1, 3, 49.9}};
        QVERIFY(!MissedFrameReport(onTime, hz(60)));
        // Just under half a frame off is still that frame.
        QVERIFY(!MissedFrameReport({{1, 3, 50.0 + 8.3}}, hz(60)));

        // The first two are within a fraction of a millisecond of 3 and 7 frames. The third lasts
        // 1000 ms instead of 983.3, a whole frame too long, so the report has to find it behind
        // good ones.
        const std::vector<TrueExposure> missed{{1, 3, 50.1}, {2, 7, 116.7}, {18, 59, 1000.0}};
        const auto line = MissedFrameReport(missed, hz(60));
        QVERIFY(line);
        // Reached only with a value present, since a failed QVERIFY returns from the test.
        const QString text = QString::fromStdString(*line);
        QVERIFY2(text.contains(QLatin1String("step 18")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("1000.000 ms")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(text));
        // Timed exposures of a series are no frames' business.
        QVERIFY(!MissedFrameReport({{18, 0, 1000.0}}, hz(60)));
    }

    // At 60 Hz (16.667 ms a frame, half a frame 8.333 ms); timed rows have no frames.
    void theOutcomeOfAnExposure_data() {
        // The rows also fix an order of precedence: a lost connection outranks a hidden window,
        // that outranks a late edge, and the length decides only when none of the flags is set.
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<double>("lengthMs");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<ExposureOutcome>("outcome");
        using O = ExposureOutcome;
        QTest::newRow("frames, on target") << 1 << 3ll << 50.01 << false << false << false << O::Ok;
        // Three frames are 50 ms and half a frame is 8.333 ms, so the limit lies at 58.333: 58.3
        // passes and 58.4 does not.
        QTest::newRow("frames, just inside half a frame")
            << 1 << 3ll << 58.3 << false << false << false << O::Ok;
        QTest::newRow("frames, just past half a frame")
            << 1 << 3ll << 58.4 << false << false << false << O::MissedFrame;
        QTest::newRow("frames, a frame short")
            << 18 << 59ll << 966.7 << false << false << false << O::MissedFrame;
        // 33.3 ms is a frame short and would be MissedFrame by its length; the late flag is looked
        // at first.
        QTest::newRow("frames, an edge late and a frame short")
            << 1 << 3ll << 33.3 << false << true << false << O::Late;
        QTest::newRow("frames, an edge late on its length")
            << 1 << 3ll << 50.0 << false << true << false << O::Late;
        QTest::newRow("timed, on time") << 1 << 0ll << 55.02 << false << false << false << O::Ok;
        // A timed exposure may run over its step * 55 ms by exactly 1 ms: 56.0 is still Ok for
        // step 1, 56.01 is Late.
        QTest::newRow("timed, 1 ms over") << 1 << 0ll << 56.0 << false << false << false << O::Ok;
        QTest::newRow("timed, just past 1 ms over")
            << 1 << 0ll << 56.01 << false << false << false << O::Late;
        // The allowance is a fixed 1 ms and does not grow with the exposure: step 18 is 990 ms, so
        // 991.01 is Late.
        QTest::newRow("timed, 990 ms just past 1 ms over")
            << 18 << 0ll << 991.01 << false << false << false << O::Late;
        QTest::newRow("timed after giving up on a frame")
            << 1 << 0ll << 55.0 << false << true << false << O::Late;
        QTest::newRow("hidden, however long")
            << 1 << 3ll << 80.0 << true << true << false << O::WindowNotVisible;
        // Step 2 is 110 ms, so the length is exact and nothing is late, yet being hidden alone
        // decides the outcome.
        QTest::newRow("hidden, timed")
            << 2 << 0ll << 110.0 << true << false << false << O::WindowNotVisible;
        QTest::newRow("connection lost, before all else")
            << 1 << 0ll << 300.0 << true << true << true << O::DisplayConnectionLost;
    }
    void theOutcomeOfAnExposure() {
        QFETCH(int, step);
        QFETCH(qint64, frames);
        QFETCH(double, lengthMs);
        QFETCH(bool, hidden);
        QFETCH(bool, late);
        QFETCH(bool, lost);
        QFETCH(ExposureOutcome, outcome);
        const TrueExposure e{std::int16_t(step), frames, lengthMs};
        // The three flags are all bool and are filled by position as hidden, late, lost; a
        // different order would compile and judge wrongly. Timed rows get the 60 Hz rate too,
        // although their limit does not depend on it.
        QCOMPARE(JudgeExposure(e, hz(60), {hidden, late, lost}), outcome);
    }
};

QTEST_GUILESS_MAIN(TestFrameLock)
#include "tst_framelock.moc"
