#include "present/PresentQueue.h"

#include "platform/QtDisplay.h"
#include "present/PresentingConnection.h"
#include "present/ServerPicture.h"

#ifdef PERCEPTION_HAVE_XCB_PRESENT
#include <xcb/present.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "present/XcbRectangles.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Bounds both the completions and the readers; at the limit the oldest entry goes first, so the
// 65th pushes out the first.
constexpr std::size_t kKeptCompletions = 64;

// Frees a reply xcb allocated with malloc when the scope ends; a null reply is fine. It must not
// be copied, since each copy would free the same reply.
template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The server counts microseconds on its monotonic clock, which on Linux is the one steady_clock
// reads, so the result compares directly with Clock::now(): 1'500'000 becomes 1.5 s after the
// clock's epoch.
std::chrono::steady_clock::time_point fromUst(std::uint64_t ust) {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(ust));
}

} // namespace

PresentQueue::~PresentQueue() {
    Release();
}

void PresentQueue::Release() {
    xcb_connection_t* c = m_connection.Raw();
    // The registration belongs to the connection it was made on, so it is only undone while that
    // generation is still current; otherwise the pointer is just dropped.
    if (m_events && c && m_connection.Generation() == m_generation)
        xcb_unregister_for_special_event(c, m_events);
    // With no registration left, ready() registers afresh at the next use. m_serial is not reset,
    // so later serials do not repeat those already handed out.
    m_events = nullptr;
    m_window = 0;
    m_completions.clear();
    m_readers.clear();
}

xcb_connection_t* PresentQueue::connection() {
    xcb_connection_t* c = m_connection.Get();
    if (c && m_connection.Generation() != m_generation) {
        // Made anew: whatever was registered went with the old connection.
        m_generation = m_connection.Generation();
        // The answer was the old connection's, so Offered() has to ask again.
        m_offered.reset();
        m_events = nullptr;
        m_window = 0;
        m_completions.clear();
        m_readers.clear();
    }
    return c;
}

// Asks the server once per connection and remembers the answer; having no connection counts as no,
// but is not remembered.
bool PresentQueue::Offered() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    if (!m_offered) {
        // XFixes wants its version asked before anything else.
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, &xcb_present_id);
        // These two replies stay in xcb's own cache and must not be freed, unlike the version
        // replies below.
        const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        bool answers = present && present->present && fixes && fixes->present;
        if (answers) {
            const Freed<xcb_present_query_version_reply_t> version{xcb_present_query_version_reply(
                c,
                xcb_present_query_version(c, XCB_PRESENT_MAJOR_VERSION, XCB_PRESENT_MINOR_VERSION),
                nullptr)};
            const Freed<xcb_xfixes_query_version_reply_t> fixesVersion{
                xcb_xfixes_query_version_reply(
                    c,
                    xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
                    nullptr)};
            // Regions, which Queue() needs, came with version 2 of XFixes.
            answers = version && fixesVersion && fixesVersion->major_version >= 2;
        }
        m_offered = answers;
    }
    return *m_offered;
}

// Makes sure events for this window arrive in m_events. Only one window is followed at a time:
// moving to another drops the completions and readers of the former one, so its serials can no
// longer be waited for.
bool PresentQueue::ready(std::uint32_t window) {
    if (!Offered())
        return false;
    if (m_events && m_window == window)
        return true;
    xcb_connection_t* c = connection();
    if (m_events)
        xcb_unregister_for_special_event(c, m_events);
    m_completions.clear();
    m_readers.clear();
    const std::uint32_t eid = xcb_generate_id(c);
    // Completions tell when a picture landed, idle notices when the server has stopped reading its
    // pixmap.
    xcb_present_select_input(c, eid, window,
                             XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY |
                                 XCB_PRESENT_EVENT_MASK_IDLE_NOTIFY);
    // From here these events go to a queue of their own and do not mix with the connection's
    // ordinary events.
    m_events = xcb_register_for_special_xge(c, &xcb_present_id, eid, nullptr);
    m_window = window;
    return m_events != nullptr;
}

// Takes in whatever has arrived, without waiting.
void PresentQueue::takeEvents() {
    xcb_connection_t* c = connection();
    if (!c || !m_events)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_special_event(c, m_events)) {
        const auto* present = reinterpret_cast<xcb_present_generic_event_t*>(event);
        if (present->evtype == XCB_PRESENT_EVENT_COMPLETE_NOTIFY) {
            const auto* complete = reinterpret_cast<xcb_present_complete_notify_event_t*>(event);
            if (m_completions.size() >= kKeptCompletions)
                m_completions.erase(m_completions.begin());
            m_completions.push_back(
                {complete->serial, complete->kind, complete->msc, complete->ust});
        } else if (present->evtype == XCB_PRESENT_EVENT_IDLE_NOTIFY) {
            const auto* idle = reinterpret_cast<xcb_present_idle_notify_event_t*>(event);
            // Both must match, as one pixmap can be queued more than once: with it queued as 7 and
            // 8, the notice for 7 leaves 8 in the list and the pixmap still counts as read.
            std::erase_if(m_readers, [&](const Reader& r) {
                return r.pixmap == idle->pixmap && r.serial == idle->serial;
            });
        }
        std::free(event);
    }
}

// Returns the completion with this serial and kind and removes it, so a second wait for the same
// one finds nothing. Completions of other serials stay for their own callers. The list is looked
// at before the time, so a moment already past still gets one look.
std::optional<PresentQueue::Completion> PresentQueue::await(std::uint32_t serial, std::uint8_t kind,
                                                            Clock::time_point giveUp) {
    xcb_connection_t* c = connection();
    if (!c || !m_events)
        return std::nullopt;
    // Requests may still sit in xcb's buffer; unsent, they would never be answered.
    xcb_flush(c);
    for (;;) {
        takeEvents();
        const auto found =
            std::find_if(m_completions.begin(), m_completions.end(),
                         [&](const Completion& d) { return d.serial == serial && d.kind == kind; });
        if (found != m_completions.end()) {
            const Completion done = *found;
            m_completions.erase(found);
            return done;
        }
        const auto left = giveUp - Clock::now();
        // A broken connection has to end the loop here, since polling it would return at once over
        // and over.
        if (left <= Clock::duration::zero() || xcb_connection_has_error(c))
            return std::nullopt;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // Split into whole seconds and the rest: 2.5 s gives 2 and 500'000'000.
        const timespec wait{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // The result does not matter: after a timeout, a signal or unrelated traffic the loop
        // looks again and works out the time left anew.
        ppoll(&fd, 1, &wait, nullptr);
    }
}

std::optional<PresentQueue::Queued> PresentQueue::Queue(const ServerPicture& picture,
                                                        const QWidget& widget, const QRect& area,
                                                        std::uint64_t targetMsc) {
    xcb_connection_t* c = connection();
    if (!c || !ready(picture.Window()))
        return std::nullopt;
    const QPoint place = picture.PlaceIn(widget);
    const std::vector<xcb_rectangle_t> rects = rectanglesOf(picture.InView(widget, area));
    const xcb_xfixes_region_t region = xcb_generate_id(c);
    xcb_xfixes_create_region(c, region, static_cast<std::uint32_t>(rects.size()), rects.data());
    const std::uint32_t serial = ++m_serial;
    // Sent checked, so that an error is kept for Taken() to fetch by the request's sequence
    // number. The region limits what is updated on the window.
    const xcb_void_cookie_t cookie = xcb_present_pixmap_checked(
        c, picture.Window(), picture.Pixmap(), serial, XCB_NONE, region,
        static_cast<std::int16_t>(place.x()), static_cast<std::int16_t>(place.y()), XCB_NONE,
        XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, targetMsc, 0, 0, 0, nullptr);
    // The server handles requests in order, so the presentation has been received with its region
    // by now.
    xcb_xfixes_destroy_region(c, region);
    if (m_readers.size() >= kKeptCompletions)
        m_readers.erase(m_readers.begin());
    // Noted before the server has answered, so Reading() says yes until an idle notice or a
    // refusal clears it.
    m_readers.push_back({picture.Pixmap(), serial});
    return Queued{serial, cookie.sequence, targetMsc, picture.Window(), picture.Pixmap()};
}

bool PresentQueue::Taken(const Queued& queued) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    if (xcb_generic_error_t* error = xcb_request_check(c, xcb_void_cookie_t{queued.request})) {
        std::free(error);
        // A refused presentation sends no idle notice, so its reader is struck off here.
        std::erase_if(m_readers, [&](const Reader& r) { return r.serial == queued.serial; });
        return false;
    }
    // A failed connection also yields no error above, so it is told apart here.
    return !xcb_connection_has_error(c);
}

std::optional<PresentQueue::Presented> PresentQueue::Await(const Queued& queued,
                                                           Clock::time_point giveUp) {
    const auto done = await(queued.serial, XCB_PRESENT_COMPLETE_KIND_PIXMAP, giveUp);
    if (!done)
        return std::nullopt;
    return Presented{done->msc, fromUst(done->ust)};
}

std::optional<PresentQueue::Presented> PresentQueue::Landed(const Queued& queued) {
    QtDisplay::RoundTrip(connection());
    return Await(queued, Clock::now());
}

void PresentQueue::Cancel(const Queued& queued) {
    xcb_connection_t* c = connection();
    if (!c || !m_events || m_window != queued.window)
        return;
    // A later presentation of the whole window for the same frame takes the
    // place of an earlier one; this one is of a single pixel just outside the
    // window, so it shows nothing.
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(c, xcb_get_geometry(c, queued.window), nullptr)};
    // The window may be gone, and without its depth no matching pixmap can be made.
    if (!geometry)
        return;
    const xcb_pixmap_t pixel = xcb_generate_id(c);
    xcb_create_pixmap(c, geometry->depth, pixel, queued.window, 1, 1);
    // Aimed at the same frame as the one it replaces. Nobody waits for its serial, and its pixmap
    // is not entered among the readers.
    xcb_present_pixmap(c, queued.window, pixel, ++m_serial, XCB_NONE, XCB_NONE, -1, -1, XCB_NONE,
                       XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, queued.target, 0, 0, 0,
                       nullptr);
    // The server keeps the pixmap's contents for as long as the pending presentation needs them.
    xcb_free_pixmap(c, pixel);
    QtDisplay::RoundTrip(c);
}

bool PresentQueue::Reading(std::uint32_t pixmap) {
    // Idle notices that have already arrived must count before the list is searched.
    takeEvents();
    return std::any_of(m_readers.begin(), m_readers.end(),
                       [&](const Reader& r) { return r.pixmap == pixmap; });
}

// Asks for a notice at a frame, with no picture, and waits for it. Once the target is past, a
// divisor of 1 means the next frame, while 0 means at once.
std::optional<PresentQueue::Presented> PresentQueue::notifyAt(std::uint32_t window,
                                                              std::uint64_t target,
                                                              std::uint64_t divisor,
                                                              Clock::time_point giveUp) {
    xcb_connection_t* c = connection();
    if (!c || !ready(window))
        return std::nullopt;
    const std::uint32_t serial = ++m_serial;
    xcb_present_notify_msc(c, window, serial, target, divisor, 0);
    const auto done = await(serial, XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC, giveUp);
    if (!done)
        return std::nullopt;
    return Presented{done->msc, fromUst(done->ust)};
}

std::optional<PresentQueue::Presented> PresentQueue::CurrentFrame(std::uint32_t window,
                                                                  Clock::time_point giveUp) {
    // No divisor and a frame already past: the server answers at once with
    // the frame it is at.
    return notifyAt(window, 0, 0, giveUp);
}

std::optional<std::chrono::nanoseconds> PresentQueue::MeasureFramePeriod(std::uint32_t window,
                                                                         Clock::time_point giveUp) {
    // A completion's time comes a little after its frame, by varying amounts;
    // over half a second that spread hardly counts.
    // The first at the next frame's start, the others at frames of their own.
    const auto first = notifyAt(window, 0, 1, giveUp);
    if (!first)
        return std::nullopt;
    const auto second = notifyAt(window, first->msc + 2, 0, giveUp);
    // The counters are unsigned and divided by below, so a frame or time that did not advance ends
    // the measurement.
    if (!second || second->msc <= first->msc || second->ust <= first->ust)
        return std::nullopt;
    const auto us = [](const Presented& p) {
        return std::chrono::duration_cast<std::chrono::microseconds>(p.ust.time_since_epoch())
            .count();
    };
    // Microseconds per frame, only good enough to choose how long to measure: 33'333 over two
    // frames gives 16'666.5.
    const double rough = double(us(*second) - us(*first)) / double(second->msc - first->msc);
    // About half a second's worth of frames, 30 in that example, and at least 2 on a very slow
    // counter.
    const auto frames = std::max<std::uint64_t>(2, std::uint64_t(500'000 / rough));
    const auto last = notifyAt(window, second->msc + frames, 0, giveUp);
    if (!last || last->msc <= first->msc || last->ust <= first->ust)
        return std::nullopt;
    // Measured from the first notice and multiplied before dividing, to keep the nanoseconds:
    // 533'333 µs over 32 frames gives 16'666'656 ns.
    return std::chrono::nanoseconds((us(*last) - us(*first)) * 1000 /
                                    std::int64_t(last->msc - first->msc));
}

#else

PresentQueue::~PresentQueue() = default;
void PresentQueue::Release() {}
bool PresentQueue::Offered() {
    return false;
}
std::optional<PresentQueue::Queued> PresentQueue::Queue(const ServerPicture&, const QWidget&,
                                                        const QRect&, std::uint64_t) {
    return std::nullopt;
}
bool PresentQueue::Taken(const Queued&) {
    return false;
}
std::optional<PresentQueue::Presented> PresentQueue::Await(const Queued&, Clock::time_point) {
    return std::nullopt;
}
std::optional<PresentQueue::Presented> PresentQueue::Landed(const Queued&) {
    return std::nullopt;
}
void PresentQueue::Cancel(const Queued&) {}
bool PresentQueue::Reading(std::uint32_t) {
    return false;
}
std::optional<PresentQueue::Presented> PresentQueue::CurrentFrame(std::uint32_t,
                                                                  Clock::time_point) {
    return std::nullopt;
}
std::optional<std::chrono::nanoseconds> PresentQueue::MeasureFramePeriod(std::uint32_t,
                                                                         Clock::time_point) {
    return std::nullopt;
}

#endif
