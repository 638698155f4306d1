/*
 * Checks the timer's wake-up arithmetic on fixed numbers, then its blocking wait and its events
 * against the steady clock. The arithmetic is compared exactly. The checks on real waiting set
 * only lower bounds and the order of moments, so a busy machine that wakes late does not fail them
 * unless an event takes over five seconds.
 */
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;
using Clock = steady_clock;

class TestTimer : public QObject {
    Q_OBJECT
private slots:
    // The loop is asked to wake at least 3 ms + 0.2% of the interval ahead of
    // the deadline, on a whole millisecond, and the fine sleep ends 0.3 ms before it.
    void wakeArithmetic_data() {
        QTest::addColumn<int>("interval"); // ms
        QTest::addColumn<int>("untilDue"); // us from now to the deadline
        QTest::addColumn<int>("ahead");    // us
        QTest::addColumn<int>("loopWait"); // ms
        // 3000 + 110 = 3110 us ahead; 55000 - 3110 = 51890 us, cut down to 51 ms. Rounding up to
        // 52 would wake inside the lead.
        QTest::newRow("55 ms, just started") << 55 << 55000 << 3110 << 51;
        QTest::newRow("990 ms, just started") << 990 << 990000 << 4980 << 985;
        QTest::newRow("990 ms, a fraction of a ms left over") << 990 << 989999 << 4980 << 985;
        QTest::newRow("55 ms counted from a moment 2 ms ago") << 55 << 53000 << 3110 << 49;
        // 2000 - 3110 is negative, so the wait stops at 0.
        QTest::newRow("already due within the lead") << 55 << 2000 << 3110 << 0;
        QTest::newRow("past its deadline") << 990 << -1000 << 4980 << 0;
    }
    void wakeArithmetic() {
        QFETCH(int, interval);
        QFETCH(int, untilDue);
        QFETCH(int, ahead);
        QFETCH(int, loopWait);
        const auto now = Clock::now();
        const auto deadline = now + microseconds(untilDue);
        QCOMPARE(TimerWake::Ahead(milliseconds(interval)).count(), ahead);
        const auto wait = TimerWake::LoopWait(now, deadline, milliseconds(interval));
        QCOMPARE(wait.count(), loopWait);
        // Never later than the lead asks, whatever the rounding.
        if (wait.count() > 0)
            QVERIFY(now + wait <= deadline - TimerWake::Ahead(milliseconds(interval)));
        QCOMPARE(TimerWake::FineSleepEnd(deadline), deadline - 300us);
    }

    void waitingOutNeverEndsBeforeTheDeadline() {
        // At 0 and 200 us the fine sleep's end, 300 us before the deadline, has already passed;
        // only 2000 us leaves something to sleep.
        for (const auto ahead : {0us, 200us, 2000us}) {
            const auto deadline = Clock::now() + ahead;
            // Stays at the clock's epoch if the hook never runs, which fails the first check on it
            // below.
            Clock::time_point readied{};
            TimerWake::WaitOut(deadline, [&] { readied = Clock::now(); });
            const auto returned = Clock::now();
            QVERIFY(returned >= deadline);
            // The hook runs once the fine sleep is over and before the return.
            QVERIFY(readied >= TimerWake::FineSleepEnd(deadline));
            QVERIFY(readied <= returned);
        }
    }

    void aPreciseEventComesAtItsDeadlineCountedFromTheGivenMoment() {
        TTimer timer;
        int events = 0;
        Clock::time_point firedAt{}, almostDueAt{};
        timer.OnTimer = [&] {
            ++events;
            firedAt = Clock::now();
            // Stops the timer after one event; otherwise the count could pass 1 between two polls
            // of the wait below.
            timer.setEnabled(false);
        };
        timer.OnAlmostDue = [&] { almostDueAt = Clock::now(); };
        // With 10 ms already gone, the event is due about 45 ms after enabling, so counting from
        // the enabling instead would show in Deadline().
        const auto origin = Clock::now() - 10ms;
        timer.CountFrom(origin);
        timer.setInterval(55);
        timer.setEnabled(true);
        QCOMPARE(timer.Deadline(), origin + 55ms);
        QTRY_COMPARE_WITH_TIMEOUT(events, 1, 5000);
        QVERIFY(firedAt >= origin + 55ms);
        QVERIFY(almostDueAt >= origin + 55ms - 300us);
        QVERIFY(almostDueAt <= firedAt);
    }

    void aCoarseTimerSkipsTheFineWait() {
        TTimer timer;
        timer.setTimerType(Qt::CoarseTimer);
        int events = 0, almostDue = 0;
        timer.OnTimer = [&] {
            ++events;
            timer.setEnabled(false);
        };
        timer.OnAlmostDue = [&] { ++almostDue; };
        timer.setInterval(20);
        timer.setEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(events, 1, 5000);
        // Read only after the event has come, when a fine wait would already have called the hook.
        QCOMPARE(almostDue, 0);
    }
};

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
