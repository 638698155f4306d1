#include "platform/Timer.h"

#include <algorithm>
#include <thread>

TTimer::TTimer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::timeout);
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
    if (!m_enabled || m_interval <= 0)
        return;
    const auto now = Clock::now();
    const auto from = m_origin && *m_origin <= now ? *m_origin : now;
    m_origin.reset();
    m_deadline = from + std::chrono::milliseconds(m_interval);
    schedule();
}

void TTimer::schedule() {
    if (!precise()) {
        m_timer.start(m_interval);
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - m_lead -
                                                                   kWakeEarly - Clock::now());
    m_timer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
}

void TTimer::timeout() {
    if (precise()) {
        // Sleep on the system's fine timer, then spin the last stretch: a
        // thread that sleeps keeps its claim on the processor when the machine
        // is busy, one that spins long uses it up and is put aside.
        const auto target = m_deadline - m_lead;
        if (target - kSpin > Clock::now())
            std::this_thread::sleep_until(target - kSpin);
        while (Clock::now() < target) {
        }
    }
    // The next period counts from this deadline; a timer that has fallen more
    // than a period behind does not fire in a burst to catch up.
    m_deadline += std::chrono::milliseconds(m_interval);
    if (m_deadline < Clock::now())
        m_deadline = Clock::now() + std::chrono::milliseconds(m_interval);
    fire();
    // The handler may have stopped or restarted the timer; otherwise it runs on.
    if (m_enabled && m_interval > 0 && !m_timer.isActive())
        schedule();
}

void TTimer::fire() {
    if (m_enabled && OnTimer)
        OnTimer();
}
