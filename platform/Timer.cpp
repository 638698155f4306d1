#include "platform/Timer.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::fire);
}

void TTimer::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setInterval(int milliseconds) {
    if (m_interval == milliseconds)
        return;
    m_interval = milliseconds;
    restart();
}

void TTimer::restart() {
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

void TTimer::fire() {
    if (m_enabled && OnTimer)
        OnTimer();
}
