#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// A timer with an interval in milliseconds and an Enabled switch; it fires
// OnTimer through the event loop until disabled.
//
// The precise kind (the default) keeps to its deadline to a fraction of a
// millisecond: the event loop's own timers count whole milliseconds and may
// wake up to one late, so it asks the loop to wake it a little early and waits
// out the rest on the steady clock. The deadline is taken when the timer is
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

    // Fires the event as the event loop would (tests drive exposures with it).
    void fire();

    // How much before its deadline a precise timer has the event loop wake it.
    static constexpr std::chrono::milliseconds kWakeEarly{2};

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
};
