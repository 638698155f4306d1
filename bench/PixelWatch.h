#pragma once
// What the benchmarks judged by the X server's pixels share: one pixel of a
// window read with GetImage, and a thread on a connection of its own that
// polls it as fast as the server answers.

#include "platform/QtDisplay.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace bench {

// Whether the window's pixel is lit (white); none when the server gave no
// answer.
inline std::optional<bool> PixelLit(xcb_connection_t* c, xcb_window_t window, int x, int y) {
    auto* reply = xcb_get_image_reply(c,
                                      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                    std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
                                      nullptr);
    if (!reply)
        return std::nullopt;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply), 4);
    std::free(reply);
    return (pixel & 0xFFFFFFu) == 0xFFFFFFu;
}

// Polls one pixel of a window, on the program's display: when it turned lit,
// dark again, and whether it was lit once more after that (the stimulus
// painted over its blank). A read the server does not answer is skipped.
class PixelWatch {
public:
    using Clock = std::chrono::steady_clock;

    // `who` names the benchmark in the one line it prints when it cannot
    // connect (it then exits).
    PixelWatch(const char* who, xcb_window_t window, int x, int y)
        : m_window(window), m_x(x), m_y(y) {
        m_c = QtDisplay::Connect();
        if (!m_c) {
            std::fprintf(stderr, "%s: no second connection\n", who);
            std::exit(1);
        }
        m_thread = std::thread([this] { run(); });
    }
    PixelWatch(const PixelWatch&) = delete;
    PixelWatch& operator=(const PixelWatch&) = delete;
    ~PixelWatch() {
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_c);
    }
    // The next exposure: lit after dark, then dark again (what was lit when
    // armed, such as the preview before the series, does not count).
    void arm() {
        m_lit = m_dark = 0;
        m_seenDark = false;
        m_relit = false;
        m_worstGap = 0;
        m_armed = true;
    }
    bool done() const { return m_dark.load() != 0; }
    bool relit() const { return m_relit; }
    double lengthMs() const { return double(m_dark - m_lit) / 1e6; }
    // The longest wait between two reads while the pixel was lit.
    double gapMs() const { return double(m_worstGap) / 1e6; }

private:
    void run() {
        long long previous = 0;
        while (!m_stop) {
            const std::optional<bool> read = PixelLit(m_c, m_window, m_x, m_y);
            const long long now = Clock::now().time_since_epoch().count();
            if (!read)
                continue;
            const bool lit = *read;
            if (m_armed) {
                if (previous && m_lit && !m_dark)
                    m_worstGap = std::max(m_worstGap.load(), now - previous);
                if (!lit)
                    m_seenDark = true;
                if (lit && m_seenDark && !m_lit)
                    m_lit = now;
                else if (!lit && m_lit && !m_dark)
                    m_dark = now;
                else if (lit && m_dark)
                    m_relit = true;
            }
            previous = now;
        }
    }
    xcb_connection_t* m_c;
    xcb_window_t m_window;
    int m_x, m_y;
    std::thread m_thread;
    std::atomic<bool> m_stop{false}, m_armed{false}, m_seenDark{false}, m_relit{false};
    std::atomic<long long> m_lit{0}, m_dark{0}, m_worstGap{0};
};

} // namespace bench
