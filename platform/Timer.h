#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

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

    // A precise timer fires its event this much before the deadline: the time
    // the handler needs until its effect is on screen, so that the effect, not
    // the call, lands on the deadline. Zero by default.
    std::chrono::microseconds Lead() const { return m_lead; }
    void setLead(std::chrono::microseconds lead) { m_lead = lead; }

    // The next start counts its interval from this moment (if it has passed)
    // instead of from the moment the timer is enabled: for an interval that
    // began with something put on screen just before.
    void CountFrom(std::chrono::steady_clock::time_point origin) { m_origin = origin; }

    // Fires the event as the event loop would (tests drive exposures with it).
    void fire();

    // How much before its deadline a precise timer has the event loop wake it.
    static constexpr std::chrono::milliseconds kWakeEarly{2};
    // The last stretch before the deadline that it waits out spinning.
    static constexpr std::chrono::microseconds kSpin{500};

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
    std::chrono::microseconds m_lead{0};
    std::optional<Clock::time_point> m_origin;
};
