#pragma once
// The floors: minimal presenters of the benchmark's own, straight on xcb in
// windows of their own, against which the program is measured. What is left
// above them is the program's.

#include "Common.h"

#include <xcb/present.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <errno.h>
#include <poll.h>
#include <time.h>

namespace bench {

// The timed floor: a filled rectangle, a round trip, an absolute sleep on the
// monotonic clock with the last 0.3 ms spun, the black rectangle and a round
// trip.
class FloorPresenter {
public:
    // A window of its own at (x, y) on the screen, away from the program's.
    FloorPresenter(const std::string& display, int x, int y, int width, int height)
        : m_width(std::uint16_t(width)), m_height(std::uint16_t(height)) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            fail("the floor presenter cannot connect to " + display);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, std::int16_t(x),
                          std::int16_t(y), m_width, m_height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        m_lit = xcb_generate_id(m_c);
        m_dark = xcb_generate_id(m_c);
        const std::uint32_t white[] = {screen->white_pixel, 0};
        const std::uint32_t black[] = {screen->black_pixel, 0};
        xcb_create_gc(m_c, m_lit, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, white);
        xcb_create_gc(m_c, m_dark, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, black);
        xcb_map_window(m_c, m_window);
        fill(m_dark);
        roundTrip();
    }
    ~FloorPresenter() { xcb_disconnect(m_c); }

    // One exposure of the given length.
    void present(std::chrono::milliseconds exposure) {
        fill(m_lit);
        roundTrip();
        const auto deadline = Clock::now() + exposure;
        const auto sleepEnd = deadline - std::chrono::microseconds(300);
        const auto since = sleepEnd.time_since_epoch();
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        const timespec until{time_t(seconds.count()),
                             long(std::chrono::nanoseconds(since - seconds).count())};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
        while (Clock::now() < deadline) {
        }
        fill(m_dark);
        roundTrip();
    }

private:
    void fill(xcb_gcontext_t gc) {
        const xcb_rectangle_t all{0, 0, m_width, m_height};
        xcb_poly_fill_rectangle(m_c, m_window, gc, 1, &all);
    }
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_lit = 0, m_dark = 0;
    std::uint16_t m_width, m_height;
};

// The frame-locked floor: a minimal Present client of the benchmark's own, in
// a window of its own, doing what the program does for an exposure: at the
// trial's start it asks the frame the screen is at, queues a white picture
// for two frames ahead and a black one for that frame plus the target frames,
// and waits for both completions. Its missed frames are what the machine and
// the X server allow at all.
class FramePresenter {
public:
    FramePresenter(const std::string& display, int x, int y, int width, int height) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            fail("the frame-locked floor cannot connect to " + display);
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(m_c, &xcb_present_id);
        if (!present || !present->present)
            fail("the X server offers no Present extension");
        std::free(xcb_present_query_version_reply(
            m_c,
            xcb_present_query_version(m_c, XCB_PRESENT_MAJOR_VERSION, XCB_PRESENT_MINOR_VERSION),
            nullptr));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, std::int16_t(x),
                          std::int16_t(y), std::uint16_t(width), std::uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        for (auto [pixmap, colour] :
             {std::pair{&m_lit, screen->white_pixel}, std::pair{&m_dark, screen->black_pixel}}) {
            *pixmap = xcb_generate_id(m_c);
            xcb_create_pixmap(m_c, screen->root_depth, *pixmap, m_window, std::uint16_t(width),
                              std::uint16_t(height));
            const xcb_gcontext_t gc = xcb_generate_id(m_c);
            const std::uint32_t fill[] = {colour, 0};
            xcb_create_gc(m_c, gc, *pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, fill);
            const xcb_rectangle_t all{0, 0, std::uint16_t(width), std::uint16_t(height)};
            xcb_poly_fill_rectangle(m_c, *pixmap, gc, 1, &all);
            xcb_free_gc(m_c, gc);
        }
        const std::uint32_t eid = xcb_generate_id(m_c);
        xcb_present_select_input(m_c, eid, m_window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
        m_events = xcb_register_for_special_xge(m_c, &xcb_present_id, eid, nullptr);
        xcb_map_window(m_c, m_window);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~FramePresenter() {
        xcb_unregister_for_special_event(m_c, m_events);
        xcb_disconnect(m_c);
    }

    struct Shown {
        std::uint64_t frames = 0; // from onset to blank by the frame counter
        double lengthMs = 0;      // by the completions' times
    };
    Shown present(std::int64_t frames) {
        const std::uint32_t now = ++m_serial;
        xcb_present_notify_msc(m_c, m_window, now, 0, 0, 0);
        const auto frame = await(now, XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC);
        const std::uint32_t onset = ++m_serial, blank = ++m_serial;
        presentOn(m_lit, onset, frame.msc + 2);
        presentOn(m_dark, blank, frame.msc + 2 + std::uint64_t(frames));
        const auto on = await(onset, XCB_PRESENT_COMPLETE_KIND_PIXMAP);
        const auto off = await(blank, XCB_PRESENT_COMPLETE_KIND_PIXMAP);
        return {off.msc - on.msc, double(off.ust - on.ust) / 1000.0};
    }

private:
    void presentOn(xcb_pixmap_t pixmap, std::uint32_t serial, std::uint64_t msc) {
        xcb_present_pixmap(m_c, m_window, pixmap, serial, XCB_NONE, XCB_NONE, 0, 0, XCB_NONE,
                           XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, msc, 0, 0, 0, nullptr);
    }
    struct Done {
        std::uint64_t msc = 0, ust = 0;
    };
    Done await(std::uint32_t serial, std::uint8_t kind) {
        xcb_flush(m_c);
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_special_event(m_c, m_events)) {
                const auto* e = reinterpret_cast<xcb_present_complete_notify_event_t*>(event);
                const bool complete =
                    reinterpret_cast<xcb_present_generic_event_t*>(event)->evtype ==
                    XCB_PRESENT_EVENT_COMPLETE_NOTIFY;
                if (complete)
                    m_done.push_back({e->serial, e->kind, {e->msc, e->ust}});
                std::free(event);
            }
            for (auto it = m_done.begin(); it != m_done.end(); ++it)
                if (it->serial == serial && it->kind == kind) {
                    const Done d = it->done;
                    m_done.erase(it);
                    return d;
                }
            if (Clock::now() > giveUp || xcb_connection_has_error(m_c))
                fail("the frame-locked floor's presentation did not complete");
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 100);
        }
    }
    struct Received {
        std::uint32_t serial;
        std::uint8_t kind;
        Done done;
    };
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_pixmap_t m_lit = 0, m_dark = 0;
    xcb_special_event_t* m_events = nullptr;
    std::uint32_t m_serial = 0;
    std::vector<Received> m_done;
};

} // namespace bench
