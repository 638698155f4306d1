#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// When a precise timer has the event loop wake it, and how it waits out the
// rest. The loop's timers count whole milliseconds and, for an ordinary
// thread, the kernel lets a sleep run late by about 0.1% of its length; so the
// loop is asked to wake well ahead, a fine absolute sleep on the monotonic
// clock takes it to just before the deadline, and the last stretch is spun.
namespace TimerWake {
using Clock = std::chrono::steady_clock;

// Ahead of the deadline the loop is asked to wake: 3 ms plus 0.2% of the interval.
std::chrono::microseconds Ahead(std::chrono::milliseconds interval);
// The event loop's wait from now, in whole milliseconds rounded down (never
// negative), so the wake is at least Ahead() before the deadline.
std::chrono::milliseconds LoopWait(Clock::time_point now, Clock::time_point deadline,
                                   std::chrono::milliseconds interval);
// The last stretch before the deadline that is spun rather than slept.
inline constexpr std::chrono::microseconds kSpin{300};
// Where the fine sleep ends.
inline Clock::time_point FineSleepEnd(Clock::time_point deadline) {
    return deadline - kSpin;
}
// Sleeps on the monotonic clock until FineSleepEnd(), runs `almostDue` (if
// any), then spins to the deadline.
void WaitOut(Clock::time_point deadline, const std::function<void()>& almostDue = {});
} // namespace TimerWake

// A timer with an interval in milliseconds and an Enabled switch; it fires
// OnTimer through the event loop until disabled.
//
// The precise kind (the default) keeps to its deadline to a few microseconds
// on an idle machine (see TimerWake). The deadline is taken when the timer is
// enabled, so whatever was drawn before is not counted in the interval.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);

    // The timer type used when the timer runs; precise by default. A coarse
    // timer is the event loop's plain timer (kept for comparison).
    void setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    std::function<void()> OnTimer;
    // A precise timer runs this a moment before each event is due (at the end
    // of its fine sleep, FineSleepEnd()), so that what the event will do can
    // be readied; it must take a small part of TimerWake::kSpin.
    std::function<void()> OnAlmostDue;

    // The next start counts its interval from this moment (if it has passed)
    // instead of from the moment the timer is enabled: for an interval that
    // began with something put on screen just before.
    void CountFrom(std::chrono::steady_clock::time_point origin) { m_origin = origin; }
    // When the running interval ends.
    std::chrono::steady_clock::time_point Deadline() const { return m_deadline; }

    // Fires the event as the event loop would (tests drive exposures with it).
    void fire();

private:
    using Clock = std::chrono::steady_clock;
    void restart();
    void schedule();
    void timeout();
    bool precise() const { return m_timer.timerType() == Qt::PreciseTimer; }

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 1000;
    Clock::time_point m_deadline;
    std::optional<Clock::time_point> m_origin;
};
