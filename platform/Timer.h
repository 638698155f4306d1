#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A timer with an interval in milliseconds and an Enabled switch; it fires
// OnTimer through the event loop until disabled.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);

    // The timer type used when the timer runs; precise by default.
    void setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    std::function<void()> OnTimer;

    // Fires the event as the event loop would (tests drive exposures with it).
    void fire();

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 1000;
};
