#include "platform/Timer.h"

#include <algorithm>

#include <cerrno>
#include <time.h>

namespace TimerWake {

std::chrono::microseconds Ahead(std::chrono::milliseconds interval) {
    // 0.2% of the interval is 2 us per millisecond.
    return std::chrono::microseconds(3000) + std::chrono::microseconds(2 * interval.count());
}

std::chrono::milliseconds LoopWait(Clock::time_point now, Clock::time_point deadline,
                                   std::chrono::milliseconds interval) {
    const auto wait =
        std::chrono::floor<std::chrono::milliseconds>(deadline - Ahead(interval) - now);
    return std::max(wait, std::chrono::milliseconds(0));
}

void WaitOut(Clock::time_point deadline, const std::function<void()>& almostDue) {
    const auto sleepEnd = FineSleepEnd(deadline);
    if (sleepEnd > Clock::now()) {
        // steady_clock is the monotonic clock; an absolute sleep does not drift
        // when a signal or the scheduler interrupts it.
        const auto since = sleepEnd.time_since_epoch();
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        const auto nanoseconds =
            std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
        const timespec until{static_cast<time_t>(seconds.count()),
                             static_cast<long>(nanoseconds.count())};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    if (almostDue)
        almostDue();
    while (Clock::now() < deadline) {
    }
}

} // namespace TimerWake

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
    m_timer.start(
        TimerWake::LoopWait(Clock::now(), m_deadline, std::chrono::milliseconds(m_interval)));
}

void TTimer::timeout() {
    if (precise())
        TimerWake::WaitOut(m_deadline, m_enabled ? OnAlmostDue : std::function<void()>{});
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
