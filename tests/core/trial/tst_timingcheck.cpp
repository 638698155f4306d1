#include "trial/TimingCheck.h"

#include <QTest>

// Makes the enum known to Qt's metatype system, through which addColumn and QFETCH store and
// return values of a column.
Q_DECLARE_METATYPE(ExposureOutcome)

namespace {
// 50 frames a second: a frame of exactly 20 ms, half a frame 10 ms.
constexpr RefreshRate k50Hz{50, 1};
// A frame here is 16.667 ms and half a frame 8.333 ms, neither a whole number, so this rate also
// shows how the report rounds.
constexpr RefreshRate k60Hz{60, 1};

// Frames of 0 make a timed exposure. The step is cast because brace initialisation does not accept
// a narrowing from int to a 16-bit member.
TrueExposure exposure(int step, std::int64_t frames, double ms,
                      ExposureOutcome outcome = ExposureOutcome::Ok) {
    return {std::int16_t(step), frames, ms, outcome};
}
} // namespace

class TestTimingCheck : public QObject {
    Q_OBJECT
private slots:
    void bound_data() {
        QTest::addColumn<int>("step");
        // A value streamed into a row must have exactly the type of its column. qint64 and quint64
        // are long long types, hence the suffixes ll and ull in the rows.
        QTest::addColumn<qint64>("frames"); // 0: timed
        QTest::addColumn<quint64>("hertz");
        QTest::addColumn<double>("lengthMs");
        QTest::addColumn<ExposureOutcome>("outcome");
        QTest::addColumn<bool>("within");
        const auto ok = ExposureOutcome::Ok;
        // Timed: k x 55 ms, 1 ms either way.
        QTest::newRow("timed 55 ms exact") << 1 << 0ll << 50ull << 55.0 << ok << true;
        // The limit itself still counts as within. 54, 55 and 56 are exact as doubles, so the rows
        // on the limit do not hang on rounding.
        QTest::newRow("timed at +1 ms") << 1 << 0ll << 50ull << 56.0 << ok << true;
        QTest::newRow("timed inside +1 ms") << 1 << 0ll << 50ull << 55.999 << ok << true;
        QTest::newRow("timed past +1 ms") << 1 << 0ll << 50ull << 56.001 << ok << false;
        QTest::newRow("timed at -1 ms") << 1 << 0ll << 50ull << 54.0 << ok << true;
        QTest::newRow("timed inside -1 ms") << 1 << 0ll << 50ull << 54.001 << ok << true;
        QTest::newRow("timed past -1 ms") << 1 << 0ll << 50ull << 53.999 << ok << false;
        // Step 18 is nominally 18 * 55 = 990 ms. The tolerance stays at 1 ms and does not grow
        // with the length.
        QTest::newRow("timed 990 ms at +1 ms") << 18 << 0ll << 50ull << 991.0 << ok << true;
        QTest::newRow("timed 990 ms past +1 ms") << 18 << 0ll << 50ull << 991.001 << ok << false;
        QTest::newRow("timed 990 ms past -1 ms") << 18 << 0ll << 50ull << 988.999 << ok << false;
        // Frame-locked: the target frames, half a frame either way.
        QTest::newRow("3 frames at 50 Hz exact") << 1 << 3ll << 50ull << 60.0 << ok << true;
        // Three frames of 20 ms are 60 ms, so the accepted range runs from 50 to 70 ms with both
        // ends included.
        QTest::newRow("3 frames at +half") << 1 << 3ll << 50ull << 70.0 << ok << true;
        QTest::newRow("3 frames inside +half") << 1 << 3ll << 50ull << 69.999 << ok << true;
        QTest::newRow("3 frames past +half") << 1 << 3ll << 50ull << 70.001 << ok << false;
        QTest::newRow("3 frames at -half") << 1 << 3ll << 50ull << 50.0 << ok << true;
        QTest::newRow("3 frames inside -half") << 1 << 3ll << 50ull << 50.001 << ok << true;
        QTest::newRow("3 frames past -half") << 1 << 3ll << 50ull << 49.999 << ok << false;
        // 65 ms: within half a frame of 3 frames (60 ms), 10 ms off 55 ms.
        QTest::newRow("a frame-locked 55 ms is not judged by 55 ms")
            << 1 << 3ll << 50ull << 65.0 << ok << true;
        // 59 frames at 60 Hz are 983.333 ms, and half a frame is 8.333 ms, so the range is 975.0
        // to 991.667 ms. The rows stay a little off these ends, since thirds of a millisecond have
        // no exact double.
        QTest::newRow("59 frames at 60 Hz inside") << 18 << 59ll << 60ull << 991.6 << ok << true;
        QTest::newRow("59 frames at 60 Hz past") << 18 << 59ll << 60ull << 991.7 << ok << false;
        QTest::newRow("59 frames at 60 Hz past below")
            << 18 << 59ll << 60ull << 974.9 << ok << false;
        // A fault fails the exposure whatever its length.
        QTest::newRow("missed frame reported")
            << 1 << 3ll << 50ull << 60.0 << ExposureOutcome::MissedFrame << false;
        // The length is exactly nominal here, so the outcome alone makes the exposure fail.
        QTest::newRow("late edge") << 1 << 0ll << 50ull << 55.0 << ExposureOutcome::Late << false;
        QTest::newRow("window not visible")
            << 2 << 0ll << 50ull << 110.0 << ExposureOutcome::WindowNotVisible << false;
        QTest::newRow("connection lost")
            << 2 << 0ll << 50ull << 110.0 << ExposureOutcome::DisplayConnectionLost << false;
    }
    void bound() {
        QFETCH(int, step);
        QFETCH(qint64, frames);
        QFETCH(quint64, hertz);
        QFETCH(double, lengthMs);
        QFETCH(ExposureOutcome, outcome);
        QFETCH(bool, within);
        // The rate is a fraction; the rows give whole hertz, hence the denominator 1.
        QCOMPARE(WithinBound(exposure(step, frames, lengthMs, outcome), RefreshRate{hertz, 1}),
                 within);
    }

    // One tolerance of 1 ms for a timed exposure: beyond it after the nominal
    // length the exposure is late and outside the check's bound; before it,
    // outside the bound but not late (a short exposure is no late blank).
    void timedTolerance_data() {
        QTest::addColumn<double>("lengthMs");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("within");
        QTest::newRow("at +1 ms") << 111.0 << false << true;
        QTest::newRow("past +1 ms") << 111.001 << true << false;
        QTest::newRow("at -1 ms") << 109.0 << false << true;
        QTest::newRow("past -1 ms") << 108.999 << false << false;
    }
    void timedTolerance() {
        QFETCH(double, lengthMs);
        QFETCH(bool, late);
        QFETCH(bool, within);
        TrueExposure e = exposure(2, 0, lengthMs);
        // The outcome has to be stored before WithinBound is asked, because WithinBound reads it
        // as well as the length. At 108.999 ms the exposure is not late, so there the length by
        // itself puts it outside the bound.
        e.outcome = JudgeExposure(e, k60Hz, {});
        QCOMPARE(e.outcome == ExposureOutcome::Late, late);
        QCOMPARE(WithinBound(e, k60Hz), within);
    }

    void verdict_data() {
        QTest::addColumn<std::vector<TrueExposure>>("exposures");
        QTest::addColumn<bool>("lockedAtStart");
        QTest::addColumn<bool>("lockedAtEnd");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<int>("missed");
        QTest::addColumn<QString>("line");
        QTest::newRow("frame-locked, all within")
            << std::vector{exposure(1, 3, 60.2), exposure(1, 3, 69.0), exposure(18, 50, 1001.0)}
            << true << true << true << 0
            << "итог: ПРОЙДЕНА: экспозиций: 3, каждая в пределах половины кадра (10.000 мс) "
               "от своего числа кадров";
        QTest::newRow("frame-locked, one a frame short")
            << std::vector{exposure(1, 3, 60.2), exposure(1, 3, 40.1), exposure(18, 50, 1001.0)}
            << true << true << false << 1
            << "итог: НЕ ПРОЙДЕНА: вне допуска 1 из 3 экспозиций (каждая должна быть в "
               "пределах половины кадра (10.000 мс) от своего числа кадров)";
        QTest::newRow("timed, all within")
            << std::vector{exposure(1, 0, 55.4), exposure(2, 0, 109.2)} << false << false << true
            << 0
            << "итог: ПРОЙДЕНА: экспозиций: 2, каждая в пределах 1 мс от номинальной "
               "длительности";
        QTest::newRow("timed, both off")
            << std::vector{exposure(1, 0, 57.0), exposure(2, 0, 108.9)} << false << false << false
            << 2
            << "итог: НЕ ПРОЙДЕНА: вне допуска 2 из 2 экспозиций (каждая должна быть в "
               "пределах 1 мс от номинальной длительности)";
        // Left frame lock: the exposures after it are timed and may be fine,
        // but the series did not keep the path an experiment would rely on.
        QTest::newRow("frame lock given up")
            << std::vector{exposure(1, 3, 60.0), exposure(1, 0, 55.1)} << true << false << false
            << 0
            << "итог: НЕ ПРОЙДЕНА: вне допуска 0 из 2 экспозиций (каждая должна быть в "
               "пределах половины кадра (10.000 мс) от своего числа кадров); привязка к кадрам "
               "потеряна во время проверки";
        QTest::newRow("nothing shown") << std::vector<TrueExposure>{} << false << false << false
                                       << 0 << "итог: НЕ ПРОЙДЕНА: не показано ни одной экспозиции";
    }
    void verdict() {
        QFETCH(std::vector<TrueExposure>, exposures);
        QFETCH(bool, lockedAtStart);
        QFETCH(bool, lockedAtEnd);
        QFETCH(bool, passed);
        QFETCH(int, missed);
        QFETCH(QString, line);
        const auto path = [](bool locked) {
            return locked ? ExposurePath::FrameLocked : ExposurePath::Timed;
        };
        const TimingVerdict v =
            JudgeTiming(exposures, path(lockedAtStart), path(lockedAtEnd), k50Hz);
        QCOMPARE(v.passed, passed);
        QCOMPARE(v.missed, missed);
        QCOMPARE(v.exposures, int(exposures.size()));
        QCOMPARE(QString::fromStdString(v.line), line);
    }

    // Median of odd and even counts; the worst is the one furthest from the
    // target, on either side; steps in the order they came.
    void stepSummary() {
        // The two steps are interleaved, and step 2 comes first, so neither sorting by step nor
        // grouping only neighbours would give the expected summary.
        const std::vector<TrueExposure> exposures{exposure(2, 5, 100.0), exposure(1, 3, 50.0),
                                                  exposure(2, 5, 104.0), exposure(1, 3, 61.0),
                                                  exposure(1, 3, 58.0),  exposure(1, 3, 49.5)};
        const std::vector<StepTiming> steps = SummariseSteps(exposures, k50Hz);
        QCOMPARE(steps.size(), 2u);
        QCOMPARE(steps[0].step, 2);
        QCOMPARE(steps[0].nominalMs, 110);
        QCOMPARE(steps[0].frames, 5);
        QCOMPARE(steps[0].count, 2);
        // With two lengths the median is their mean, (100 + 104) / 2 = 102.
        QCOMPARE(steps[0].medianMs, 102.0);
        // The distance is taken from the 5 frames, 100 ms, and not from the nominal 110 ms, by
        // which 100.0 would be the worst.
        QCOMPARE(steps[0].worstMs, 104.0);
        QCOMPARE(steps[0].missed, 0);
        QCOMPARE(steps[1].step, 1);
        QCOMPARE(steps[1].nominalMs, 55);
        QCOMPARE(steps[1].count, 4);
        // Sorted, the lengths are 49.5, 50, 58 and 61, and the median is the mean of the middle
        // two, (50 + 58) / 2 = 54.
        QCOMPARE(steps[1].medianMs, 54.0);
        // From the target of 60 ms, 49.5 is 10.5 away and 61 only 1 away, so the worst can be the
        // shortest.
        QCOMPARE(steps[1].worstMs, 49.5);
        // 50.0 lies exactly on the lower limit and is not a miss; 49.5 is.
        QCOMPARE(steps[1].missed, 1);
    }

    void serverVersion_data() {
        QTest::addColumn<quint32>("release");
        QTest::addColumn<QString>("text");
        // The number is read in decimal groups from the left: 12101007 splits into 1, 21, 01 and
        // 007. Leading zeros of a group are not printed.
        QTest::newRow("Xorg 21.1.7") << 12101007u << "1.21.1.7";
        QTest::newRow("Xwayland 22.1.9") << 12201009u << "1.22.1.9";
        // A last group of 000 is left out together with its dot.
        QTest::newRow("no snapshot part") << 12004000u << "1.20.4";
        // 11899901 splits into 1, 18, 99 and 901: the third group has two digits and the last one
        // three.
        QTest::newRow("two-digit parts") << 11899901u << "1.18.99.901";
    }
    void serverVersion() {
        QFETCH(quint32, release);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(XServerVersionText(release)), text);
    }

    void report() {
        DisplayStack display;
        display.x11 = true;
        display.vendor = "The X.Org Foundation";
        display.release = 12201009;
        display.xwayland = true;
        display.compositor = "window 0x200027 \"Weston WM\"";
        const std::vector<TrueExposure> exposures{exposure(1, 3, 50.0), exposure(1, 3, 50.2)};
        const auto steps = SummariseSteps(exposures, k60Hz);
        const auto verdict =
            JudgeTiming(exposures, ExposurePath::FrameLocked, ExposurePath::FrameLocked, k60Hz);
        QCOMPARE(QString::fromStdString(
                     TimingReportText(display, ExposurePath::FrameLocked, k60Hz, steps, verdict)),
                 QStringLiteral(
                     "экран: X-сервер «The X.Org Foundation» 1.22.1.9, Xwayland; композитный "
                     "менеджер (_NET_WM_CM_S0): владелец — window 0x200027 \"Weston WM\"\n"
                     "путь: по кадрам, 60.000 Гц (16.667 мс на кадр)\n"
                     " шаг  номинал   кадры  медиана мс   худшая мс промахи\n"
                     "   1    55 мс       3      50.100      50.200    0/2\n"
                     "итог: ПРОЙДЕНА: экспозиций: 2, каждая в пределах половины кадра (8.333 мс) "
                     "от своего числа кадров\n"));
        display = DisplayStack{};
        display.x11 = true;
        display.vendor = "The X.Org Foundation";
        display.release = 12101007;
        QVERIFY(
            QString::fromStdString(TimingReportText(display, ExposurePath::Timed, {}, {}, verdict))
                .startsWith(
                    QStringLiteral("экран: X-сервер «The X.Org Foundation» 1.21.1.7, не Xwayland; "
                                   "композитный менеджер (_NET_WM_CM_S0): нет\n"
                                   "путь: по таймеру (нет вывода по кадрам с известной частотой "
                                   "обновления)\n")));
    }
};

// With an application, which sets the C library's locale from the environment
// as the program's does: the report's numbers are checked under it.
QTEST_GUILESS_MAIN(TestTimingCheck)
#include "tst_timingcheck.moc"
