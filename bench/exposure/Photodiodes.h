#pragma once
// The instrument: "virtual photodiodes" that poll pixels of the X server's
// memory-mapped screen in a tight loop on a CPU of their own and tell when
// an exposure lit them and when it went dark again.

#include "Common.h"
#include "Cpus.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

// One exposure as the photodiode saw it, and how far apart its samples were
// around the two edges: a gap there is the instrument's own uncertainty.
struct Sighting {
    double exposureMs = 0;
    // The longer uncertainty of the two edges: from the read before the one
    // that saw the edge to the end of that one.
    double edgeGapMs = 0;
};

class Photodiode {
public:
    explicit Photodiode(std::optional<int> cpu) {
        m_thread = std::thread([this, cpu] {
            if (cpu)
                pinCallingThread({*cpu});
            run();
        });
    }
    ~Photodiode() {
        m_stop = true;
        m_thread.join();
    }

    // Looks at another pixel from now on; only between exposures.
    void watch(const volatile std::uint32_t* pixel, std::uint32_t lit) {
        m_lit.store(lit);
        m_pixel.store(pixel);
        const unsigned asked = m_watchAsked.fetch_add(1) + 1;
        while (m_watchTaken.load() != asked)
            std::this_thread::yield();
    }
    unsigned count() const { return m_count.load(); }
    Sighting last() {
        std::lock_guard lock(m_mutex);
        return m_sightings.back();
    }
    std::uint32_t current() const { return *m_pixel.load() & 0xFFFFFFu; }

    // The polling gaps since the last reset: the largest, and how many exceeded 50 us.
    void resetGaps() { m_resetGaps = true; }
    double largestGapMs() const { return m_largestGapNs.load() / 1e6; }
    unsigned gapsOver50us() const { return m_gapsOver50us.load(); }

private:
    void run() {
        bool on = false;
        Clock::time_point onset;
        Clock::time_point previous = Clock::now();
        std::int64_t onsetGap = 0;
        // When the last sample's read began: a change seen now happened after
        // it, so an edge is uncertain from then to now, however long the
        // thread was held between a read and its clock.
        Clock::time_point previousRead = previous;
        const volatile std::uint32_t* pixel = nullptr;
        std::uint32_t lit = 0;
        while (!m_stop.load(std::memory_order_relaxed)) {
            if (const unsigned asked = m_watchAsked.load(std::memory_order_relaxed);
                asked != m_watchTaken.load(std::memory_order_relaxed)) {
                pixel = m_pixel.load();
                lit = m_lit.load();
                on = false;
                m_watchTaken.store(asked);
            }
            if (!pixel) {
                previous = previousRead = Clock::now();
                continue;
            }
            const Clock::time_point read = Clock::now();
            const std::uint32_t v = *pixel & 0xFFFFFFu;
            const Clock::time_point now = Clock::now();
            const std::int64_t gap = (now - previous).count();
            const std::int64_t edgeGap = (now - previousRead).count();
            previous = now;
            previousRead = read;
            if (m_resetGaps.exchange(false, std::memory_order_relaxed)) {
                m_largestGapNs = 0;
                m_gapsOver50us = 0;
            } else {
                if (gap > m_largestGapNs.load(std::memory_order_relaxed))
                    m_largestGapNs.store(gap, std::memory_order_relaxed);
                if (gap > 50'000)
                    m_gapsOver50us.fetch_add(1, std::memory_order_relaxed);
            }
            if (!on && v == lit) {
                on = true;
                onset = now;
                onsetGap = edgeGap;
            } else if (on && v == 0) {
                on = false;
                {
                    std::lock_guard lock(m_mutex);
                    m_sightings.push_back(
                        {Ms(now - onset).count(), std::max(onsetGap, edgeGap) / 1e6});
                }
                m_count.fetch_add(1);
            }
        }
    }

    std::atomic<const volatile std::uint32_t*> m_pixel{nullptr};
    std::atomic<std::uint32_t> m_lit{0};
    std::atomic<unsigned> m_watchAsked{0};
    std::atomic<unsigned> m_watchTaken{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resetGaps{false};
    std::atomic<std::int64_t> m_largestGapNs{0};
    std::atomic<unsigned> m_gapsOver50us{0};
    std::atomic<unsigned> m_count{0};
    std::mutex m_mutex;
    std::vector<Sighting> m_sightings;
    std::thread m_thread;
};

// Two pixels far apart in the stimulus window: when each lit up and went dark.
struct TwoPointSighting {
    double onset[2]{};
    double blank[2]{};
    // The photodiode's longest polling gap while each edge was under way: the
    // spread it sees between the pixels is uncertain by as much.
    double onsetGap = 0;
    double blankGap = 0;
};

class TwoPointPhotodiode {
public:
    TwoPointPhotodiode(const volatile std::uint32_t* a, const volatile std::uint32_t* b,
                       std::uint32_t lit, std::optional<int> cpu)
        : m_pixels{a, b}, m_lit(lit) {
        m_thread = std::thread([this, cpu] {
            if (cpu)
                pinCallingThread({*cpu});
            run();
        });
    }
    ~TwoPointPhotodiode() {
        m_stop = true;
        m_thread.join();
    }
    unsigned count() const { return m_count.load(); }
    TwoPointSighting last() {
        std::lock_guard lock(m_mutex);
        return m_sightings.back();
    }
    double largestGapMs() const { return m_largestGapNs.load() / 1e6; }

private:
    void run() {
        const auto origin = Clock::now();
        bool on[2]{false, false};
        TwoPointSighting current;
        double edgeGap = 0; // the longest polling gap while an edge was under way
        Clock::time_point previous = Clock::now();
        Clock::time_point previousRead = previous; // as in Photodiode::run
        while (!m_stop.load(std::memory_order_relaxed)) {
            const auto read = Clock::now();
            const std::uint32_t v[2]{*m_pixels[0] & 0xFFFFFFu, *m_pixels[1] & 0xFFFFFFu};
            const auto now = Clock::now();
            const double gap = Ms(now - previousRead).count();
            m_largestGapNs =
                std::max<std::int64_t>(m_largestGapNs.load(), (now - previous).count());
            previous = now;
            previousRead = read;
            const double t = Ms(now - origin).count();
            bool changed = false;
            for (int i = 0; i < 2; ++i) {
                if (!on[i] && v[i] == m_lit) {
                    on[i] = changed = true;
                    current.onset[i] = t;
                } else if (on[i] && v[i] == 0) {
                    on[i] = false;
                    changed = true;
                    current.blank[i] = t;
                }
            }
            if (changed || on[0] != on[1])
                edgeGap = std::max(edgeGap, gap);
            if (!changed || on[0] != on[1])
                continue;
            // Both pixels agree again: an edge is complete.
            if (on[0]) {
                current.onsetGap = edgeGap;
            } else {
                current.blankGap = edgeGap;
                std::lock_guard lock(m_mutex);
                m_sightings.push_back(current);
                current = {};
                m_count.fetch_add(1);
            }
            edgeGap = 0;
        }
    }
    const volatile std::uint32_t* m_pixels[2];
    std::uint32_t m_lit;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_count{0};
    std::atomic<std::int64_t> m_largestGapNs{0};
    std::mutex m_mutex;
    std::vector<TwoPointSighting> m_sightings;
    std::thread m_thread;
};

} // namespace bench
