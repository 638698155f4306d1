/*
 * Keeps a widget's picture in a pixmap on the X server, so that putting it on the window takes a
 * copy request instead of sending the pixels. Create checks the window and its pixel layout and
 * uploads the image. Show then copies part of it at once, with Ready as an optional step before,
 * while PresentOn queues the copy for a given frame and AwaitPresented collects its completion.
 * Drawing goes over one connection apart from the toolkit's, shared by all pictures, as are the
 * list of covered windows and the pending completions. Without XCB, the functions answer that
 * nothing is available.
 */
#include "platform/ServerPicture.h"

#include <QWidget>

#ifdef PERCEPTION_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#ifdef PERCEPTION_HAVE_XCB_PRESENT
#include <xcb/present.h>
#include <xcb/randr.h>
#include <xcb/xfixes.h>

#include <poll.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The toolkit's own connection, which draws everything else.
xcb_connection_t* toolkitConnection() {
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Pictures go through a connection of their own: on the toolkit's, every
// reply is read by its event thread and handed on, so the moment a picture is
// known to be on screen would wait for that thread too, late whenever the
// machine is busy. On this one the presenting thread reads its replies itself.
xcb_connection_t* ownConnection = nullptr;

// The outcome of the first call is kept for the life of the program, null included, so a failed
// attempt is not repeated. Whether the connection still works is checked at each call, so callers
// get null once it has broken.
xcb_connection_t* presentingConnection() {
    static xcb_connection_t* const own = []() -> xcb_connection_t* {
        if (!toolkitConnection())
            return nullptr;
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        // A connection the server closes must not end the program: writing
        // to it then fails instead of raising SIGPIPE.
        struct sigaction pipe {};
        // Only the default action is replaced; a handler the program has set for itself stays.
        if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
        ownConnection = c;
        return c;
    }();
    return own && !xcb_connection_has_error(own) ? own : nullptr;
}

// Windows the server last reported fully covered, as their visibility events
// come in on the presenting connection.
std::vector<xcb_window_t> obscuredWindows;

// Events nobody waits for pile up on a connection; the visibility ones are
// kept, the rest let go.
void takeEvents(xcb_connection_t* c) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The high bit only marks an event another client sent through SendEvent, so it is masked
        // off before the type is compared.
        if ((event->response_type & 0x7F) == XCB_VISIBILITY_NOTIFY) {
            const auto* v = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            // Erased first and added again only if fully covered: a window is listed at most once,
            // and leaves the list when part of it comes into view.
            std::erase(obscuredWindows, v->window);
            if (v->state == XCB_VISIBILITY_FULLY_OBSCURED)
                obscuredWindows.push_back(v->window);
        }
        std::free(event);
    }
}

// Owns an XCB reply, which the library allocates with malloc and leaves to the caller to free. A
// copy would free the same reply twice, so each one is built in place and stays there. A null
// reply, meaning the request failed, tests false.
template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Goes through each depth of each screen, since a visual is listed only under the depth it belongs
// to. The result points into the connection's setup data: it must not be freed and lasts as long
// as the connection.
xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

// Whether pixels of this depth are laid out as a QImage's RGB32 ones: 32 bits,
// little-endian, red, green and blue in the low three bytes.
bool takesRgb32(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    if (depth != 24 && depth != 32)
        return false;
    const auto* formats = xcb_setup_pixmap_formats(setup);
    const int count = xcb_setup_pixmap_formats_length(setup);
    const auto* format = std::find_if(formats, formats + count,
                                      [&](const xcb_format_t& f) { return f.depth == depth; });
    // The depth alone does not settle the storage: a server may pack depth 24 into 3 bytes a
    // pixel, while RGB32 takes 4.
    if (format == formats + count || format->bits_per_pixel != 32)
        return false;
    const Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)};
    if (!attributes)
        return false;
    // The masks decide the colour order; with blue in the high byte the same bytes would show red
    // and blue swapped.
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    return visual && visual->red_mask == 0xFF0000u && visual->green_mask == 0x00FF00u &&
           visual->blue_mask == 0x0000FFu;
}

void roundTrip(xcb_connection_t* c) {
    // The focus query serves only because it changes nothing and has a reply, which the server
    // sends after dealing with what came before. On a broken connection the reply is null, which
    // free accepts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Where the widget lies in its window, in the window's (device) pixels.
QRect placeInWindow(const QWidget& widget, QSize pixels) {
    // At a pixel ratio of 1.5, a widget at (10, 20) in its window lies at pixel (15, 30). The size
    // is the picture's own, not the widget's scaled, so place and picture agree to the pixel.
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return QRect((QPointF(at) * widget.devicePixelRatioF()).toPoint(), pixels);
}

// The part of the widget in view, in its own (device) pixels, within a
// picture of that many pixels.
QRegion visiblePixels(const QWidget& widget, QSize pixels) {
    const qreal ratio = widget.devicePixelRatioF();
    QRegion visible;
    for (const QRect& r : widget.visibleRegion())
        visible +=
            QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    // Rectangles are rounded one by one and may reach past the picture: a width of 101 at ratio
    // 1.5 becomes 152, one more than a picture 151 wide holds. The intersection cuts that off.
    return visible & QRect(QPoint(0, 0), pixels);
}

// X rectangles hold 16-bit numbers, so positions must stay within -32768 to 32767 and sizes within
// 65535. An empty region gives an empty list, which as a clip lets nothing through.
std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region) {
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region)
        rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                         static_cast<std::uint16_t>(r.width()),
                         static_cast<std::uint16_t>(r.height())});
    return rects;
}

} // namespace

// What one picture owns on the server, with the state last set there. Both connections are
// borrowed: the destructor frees the pixmap and contexts but leaves the shared connection open for
// other pictures.
struct ServerPicture::Server {
    xcb_connection_t* connection = nullptr;
    xcb_connection_t* toolkit = nullptr;
    // The top-level window, not the widget; pictures are copied to the widget's place inside it.
    xcb_window_t window = 0;
    xcb_pixmap_t pixmap = 0;
    xcb_gcontext_t gc = 0;       // copies to the window, clipped to what is in view
    xcb_gcontext_t uploadGc = 0; // fills the pixmap, never clipped
    std::uint8_t depth = 0;
    QSize size;
    QRegion clip; // in the window's pixels; empty for none set
    // Kept apart from the clip because an empty region can also be a real clip, that of a widget
    // wholly out of view.
    bool clipped = false;
    // Set by Ready and used up by the next Show, which then leaves the clip as it is.
    std::optional<QRect> readyPlace;
    std::chrono::steady_clock::time_point sent;

    ~Server() {
        if (gc)
            xcb_free_gc(connection, gc);
        if (uploadGc)
            xcb_free_gc(connection, uploadGc);
        if (pixmap)
            xcb_free_pixmap(connection, pixmap);
        // The free requests only sit in the output buffer until something flushes it, and this
        // connection may be idle for long.
        xcb_flush(connection);
    }
};

xcb_connection_t* ServerPicture::Connection() {
    return presentingConnection();
}

bool ServerPicture::ConnectionFailed() {
    // Looks at the stored connection instead of calling presentingConnection(), so asking never
    // opens one, and one that was never made does not count as failed.
    return ownConnection && xcb_connection_has_error(ownConnection);
}

// True for one call only, the first to find the connection failed, so that the failure is told
// once and not at each picture.
bool ServerPicture::TakeConnectionFailure() {
    static bool told = false;
    if (told || !ConnectionFailed())
        return false;
    told = true;
    return true;
}

// False means not known to be covered. Events for a window come in only after Create has asked for
// them, and one that has sent none yet counts as in view.
bool ServerPicture::FullyObscured(const QWidget& widget) {
    xcb_connection_t* c = presentingConnection();
    if (!c)
        return false;
    takeEvents(c);
    return std::find(obscuredWindows.begin(), obscuredWindows.end(),
                     static_cast<xcb_window_t>(widget.window()->winId())) != obscuredWindows.end();
}

// Returns null when there is no working connection, the image is null or not RGB32, or the
// window's pixels are laid out otherwise; callers must be ready to show the picture another way.
// On success the pixmap already holds the image.
std::unique_ptr<ServerPicture> ServerPicture::Create(const QWidget& widget, const QImage& image) {
    xcb_connection_t* c = presentingConnection();
    if (!c || image.format() != QImage::Format_RGB32 || image.isNull())
        return nullptr;
    const auto window = static_cast<xcb_window_t>(widget.window()->winId());
    // Also tells that this connection reaches the toolkit's server: the
    // window is not known elsewhere.
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)};
    if (!geometry || !takesRgb32(c, window, geometry->depth))
        return nullptr;
    auto server = std::make_unique<Server>();
    server->connection = c;
    server->toolkit = toolkitConnection();
    server->window = window;
    server->depth = geometry->depth;
    server->size = image.size();
    server->pixmap = xcb_generate_id(c);
    // The pixmap takes the window's depth, since the server refuses a plain copy between drawables
    // of different depths.
    xcb_create_pixmap(c, server->depth, server->pixmap, window,
                      static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(image.height()));
    server->gc = xcb_generate_id(c);
    // Without this each copy would send back an exposure event of its own, which takeEvents would
    // only throw away.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, server->gc, server->pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    server->uploadGc = xcb_generate_id(c);
    xcb_create_gc(c, server->uploadGc, server->pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // Whether the window is covered is told only as it changes; from now on.
    const std::uint32_t visibility = XCB_EVENT_MASK_VISIBILITY_CHANGE;
    // Event masks are kept for each client separately, so this leaves the events the toolkit has
    // selected on the same window alone.
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &visibility);
    std::unique_ptr<ServerPicture> picture(new ServerPicture(std::move(server)));
    picture->clipTo(widget);
    picture->Upload(image);
    return picture;
}

ServerPicture::ServerPicture(std::unique_ptr<Server> server) : m_server(std::move(server)) {}

ServerPicture::~ServerPicture() = default;

// Tells whether Upload may fill this picture again with the image; if not, a new one has to be
// created. The pixmap's size is fixed, and the window's id changes when the widget moves to
// another window or its window is made anew.
bool ServerPicture::Fits(const QWidget& widget, const QImage& image) const {
    return m_server->size == image.size() && image.format() == QImage::Format_RGB32 &&
           m_server->window == static_cast<xcb_window_t>(widget.window()->winId()) &&
           m_server->toolkit == toolkitConnection();
}

void ServerPicture::Upload(const QImage& image) {
    Server& s = *m_server;
    // What the toolkit has drawn before goes first: the two connections'
    // requests are not ordered against each other otherwise.
    roundTrip(s.toolkit);
    takeEvents(s.connection);
    // In strips that each fit one request.
    constexpr std::size_t kPutImageHeader = 24;
    // The limit is given in units of 4 bytes. At 65535 units, 262140 bytes, an image 1000 pixels
    // wide takes 4000 bytes a row, so 65 rows fit beside the header, and 600 rows go in ten
    // strips, the last of 15.
    const std::size_t maxRequest = std::size_t(xcb_get_maximum_request_length(s.connection)) * 4;
    const std::size_t line = std::size_t(image.width()) * 4;
    const int rowsPerStrip =
        std::max(1, int((maxRequest - kPutImageHeader) / std::max<std::size_t>(line, 1)));
    std::vector<std::uint8_t> strip;
    for (int y = 0; y < image.height(); y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, image.height() - y);
        // Sized anew for each strip, as the last may be shorter and the data sent must match the
        // width and rows named in the request.
        strip.resize(line * std::size_t(rows));
        // A QImage's lines may lie further apart in memory than their pixels need, while the
        // request wants them packed, so they are copied row by row.
        for (int r = 0; r < rows; ++r)
            std::copy_n(image.constScanLine(y + r), line, strip.data() + line * std::size_t(r));
        xcb_put_image(s.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, s.pixmap, s.uploadGc,
                      static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(y), 0, s.depth,
                      static_cast<std::uint32_t>(strip.size()), strip.data());
    }
    // Waits until the pixels are in the pixmap, so that a Show right after has only its own copy
    // to wait for.
    roundTrip(s.connection);
}

// Limits the window context to the part of the widget in view, in window coordinates. It has to
// run again whenever the widget has moved or its visible part has changed.
void ServerPicture::clipTo(const QWidget& widget) {
    Server& s = *m_server;
    const QRect place = placeInWindow(widget, s.size);
    const QRegion visible = visiblePixels(widget, s.size).translated(place.topLeft());
    // The common case, the whole widget in view, needs no clip at all.
    const bool whole = visible == QRegion(place);
    // Nothing is sent when the context already has this clip: none for a widget wholly in view,
    // else the same region as last time.
    if (whole ? !s.clipped : s.clipped && visible == s.clip)
        return;
    if (whole) {
        const std::uint32_t none = XCB_NONE;
        xcb_change_gc(s.connection, s.gc, XCB_GC_CLIP_MASK, &none);
    } else {
        const std::vector<xcb_rectangle_t> rects = rectanglesOf(visible);
        xcb_set_clip_rectangles(s.connection, XCB_CLIP_ORDERING_UNSORTED, s.gc, 0, 0,
                                static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    s.clipped = !whole;
    s.clip = whole ? QRegion() : visible;
}

// Does the next Show's preparation early, so that little but the copy is left for the moment that
// matters. The widget should stay where it is until then, since that Show uses the place and clip
// found here.
void ServerPicture::Ready(const QWidget& widget) {
    Server& s = *m_server;
    clipTo(widget);
    s.readyPlace = placeInWindow(widget, s.size);
    // A server that has slept through the exposure wakes slower than one
    // that has just been busy, as it was for the picture before.
    xcb_no_operation(s.connection);
    xcb_flush(s.connection);
}

// Copies the given area, in the picture's pixels, to the window and returns when the server has
// carried it out. An area outside the picture copies nothing, but the time is still noted and the
// round trip made.
void ServerPicture::Show(const QWidget& widget, const QRect& area) {
    Server& s = *m_server;
    if (!s.readyPlace)
        clipTo(widget);
    const QRect place = s.readyPlace.value_or(placeInWindow(widget, s.size));
    s.readyPlace.reset();
    const QRect from = area & QRect(QPoint(0, 0), s.size);
    // With the widget at (100, 50) in the window, an area starting at (10, 5) in the pixmap lands
    // at (110, 55).
    if (!from.isEmpty())
        xcb_copy_area(
            s.connection, s.pixmap, s.window, s.gc, static_cast<std::int16_t>(from.x()),
            static_cast<std::int16_t>(from.y()), static_cast<std::int16_t>(place.x() + from.x()),
            static_cast<std::int16_t>(place.y() + from.y()),
            static_cast<std::uint16_t>(from.width()), static_cast<std::uint16_t>(from.height()));
    // Written out with the round trip's own request, a moment from now.
    s.sent = std::chrono::steady_clock::now();
    roundTrip(s.connection);
}

std::chrono::steady_clock::time_point ServerPicture::LastSent() const {
    return m_server->sent;
}

#ifdef PERCEPTION_HAVE_XCB_PRESENT

namespace {

// The extensions, asked for once on the presenting connection (XFixes wants
// its version asked before anything else).
bool presentAnswers() {
    // Worked out once; the first answer stands for the rest of the program, a negative one too.
    static const bool answers = [] {
        xcb_connection_t* c = presentingConnection();
        if (!c)
            return false;
        // These replies belong to XCB's own cache and must not be freed, unlike those of the
        // version queries below.
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, &xcb_present_id);
        const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!present || !present->present || !fixes || !fixes->present)
            return false;
        const Freed<xcb_present_query_version_reply_t> version{xcb_present_query_version_reply(
            c, xcb_present_query_version(c, XCB_PRESENT_MAJOR_VERSION, XCB_PRESENT_MINOR_VERSION),
            nullptr)};
        const Freed<xcb_xfixes_query_version_reply_t> fixesVersion{xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr)};
        // Version 2 of XFixes brought the region objects that PresentOn hands to the server.
        return version && fixesVersion && fixesVersion->major_version >= 2;
    }();
    return answers;
}

// Completions that came in while another was awaited: with both edges of an
// exposure queued at once, either may be read first.
struct Completion {
    std::uint32_t serial = 0;
    std::uint8_t kind = 0;
    // The frame counter and the time, in microseconds, at which the server reports the request
    // done.
    std::uint64_t msc = 0;
    std::uint64_t ust = 0;
};
std::vector<Completion> completions;
// Completions nobody asks for would otherwise gather without end; past this number the oldest is
// dropped.
constexpr std::size_t kKeptCompletions = 64;

// Completions of one window's presentations, on a queue of their own.
struct PresentEvents {
    xcb_window_t window = 0;
    xcb_special_event_t* queue = nullptr;
    // Counted up for presentations and frame notifications alike and not set back when the window
    // changes, so that a late completion is not taken for that of a newer request.
    std::uint32_t serial = 0;
};
PresentEvents presentEvents;

// Listens to one window at a time. Asking for another drops the former queue and the completions
// gathered so far, so a wait still open for the earlier window finds nothing afterwards.
xcb_special_event_t* eventsFor(xcb_connection_t* c, xcb_window_t window) {
    if (presentEvents.window == window && presentEvents.queue)
        return presentEvents.queue;
    if (presentEvents.queue)
        xcb_unregister_for_special_event(c, presentEvents.queue);
    completions.clear();
    const std::uint32_t eid = xcb_generate_id(c);
    xcb_present_select_input(c, eid, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    // Events registered this way bypass the ordinary queue, so takeEvents cannot swallow them.
    presentEvents.queue = xcb_register_for_special_xge(c, &xcb_present_id, eid, nullptr);
    presentEvents.window = window;
    return presentEvents.queue;
}

// A match is removed from the list, so each completion is handed out once.
std::optional<Completion> takeCompletion(std::uint32_t serial, std::uint8_t kind) {
    const auto found = std::find_if(completions.begin(), completions.end(), [&](const auto& c) {
        return c.serial == serial && c.kind == kind;
    });
    if (found == completions.end())
        return std::nullopt;
    const Completion done = *found;
    completions.erase(found);
    return done;
}

// Empties the queue into the list, looks for the match, then sleeps until more comes in or the
// time is up. Others read on the way stay in the list for their own callers. Since the deadline is
// checked after the search, a completion already there is returned even when the deadline has
// passed.
std::optional<Completion> awaitCompletion(std::uint32_t serial, std::uint8_t kind,
                                          std::chrono::steady_clock::time_point giveUp) {
    xcb_connection_t* c = presentingConnection();
    if (!c || !presentEvents.queue)
        return std::nullopt;
    // The awaited request may still be in the output buffer, and the server cannot answer what it
    // has not been sent.
    xcb_flush(c);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_special_event(c, presentEvents.queue)) {
            const auto* present = reinterpret_cast<xcb_present_generic_event_t*>(event);
            if (present->evtype == XCB_PRESENT_EVENT_COMPLETE_NOTIFY) {
                const auto* complete =
                    reinterpret_cast<xcb_present_complete_notify_event_t*>(event);
                if (completions.size() >= kKeptCompletions)
                    completions.erase(completions.begin());
                completions.push_back(
                    {complete->serial, complete->kind, complete->msc, complete->ust});
            }
            std::free(event);
        }
        if (auto done = takeCompletion(serial, kind))
            return done;
        const auto left = giveUp - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero() || xcb_connection_has_error(c))
            return std::nullopt;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // With 1.25 seconds left, this is 1 second and 250,000,000 nanoseconds.
        const timespec wait{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // The result is not needed: input, a timeout or a signal each lead back to the top, where
        // queue, deadline and connection are looked at again.
        ppoll(&fd, 1, &wait, nullptr);
    }
}

// Reads the server's time as microseconds on the clock behind steady_clock, so the two can be
// compared where the server stamps with the monotonic clock.
std::chrono::steady_clock::time_point fromUst(std::uint64_t ust) {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(ust));
}

} // namespace

bool ServerPicture::PresentOffered(const QWidget& widget) {
    // presentAnswers() keeps its first answer for good, so it is asked last, once the toolkit's
    // connection and the window are known to be there.
    return toolkitConnection() && widget.window()->winId() && presentAnswers();
}

// Gives the refresh rate as a fraction, the dot clock over the pixels of one refresh, undivided so
// that nothing is lost to rounding. A clock of 148,500,000 with totals of 2200 by 1125 gives
// 2,475,000 pixels, which makes 60 Hz.
std::optional<std::pair<std::uint64_t, std::uint64_t>>
ServerPicture::ReportedRefresh(const QWidget& widget) {
    xcb_connection_t* c = presentingConnection();
    if (!c)
        return std::nullopt;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return std::nullopt;
    // RandR 1.3 brought the request for the current resources, which reads what the server already
    // knows instead of probing the outputs, a slow matter.
    const Freed<xcb_randr_query_version_reply_t> version{
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr)};
    if (!version)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(widget.window()->winId());
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)};
    if (!geometry)
        return std::nullopt;
    const Freed<xcb_randr_get_screen_resources_current_reply_t> resources{
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, geometry->root), nullptr)};
    if (!resources)
        return std::nullopt;
    // The CRTC showing the middle of the widget.
    const QPoint middle = widget.mapToGlobal(widget.rect().center()) * widget.devicePixelRatioF();
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.reply);
    const xcb_randr_mode_info_t* modes =
        xcb_randr_get_screen_resources_current_modes(resources.reply);
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.reply);
    for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources.reply); ++i) {
        const Freed<xcb_randr_get_crtc_info_reply_t> crtc{xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), nullptr)};
        // A CRTC that is switched off has no mode. Where several show the same spot, the first one
        // found decides.
        if (!crtc || crtc->mode == XCB_NONE ||
            !QRect(crtc->x, crtc->y, crtc->width, crtc->height).contains(middle))
            continue;
        // A mode without a clock or totals gives no rate, so it is passed over rather than
        // returned with a zero in the pair.
        for (int m = 0; m < modeCount; ++m)
            if (modes[m].id == crtc->mode && modes[m].dot_clock && modes[m].htotal &&
                modes[m].vtotal) {
                auto perFrame = std::uint64_t(modes[m].htotal) * modes[m].vtotal;
                // Interlaced modes show two fields a frame; a doubled scan, half.
                if (modes[m].mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE)
                    perFrame /= 2;
                if (modes[m].mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN)
                    perFrame *= 2;
                return std::make_pair(std::uint64_t(modes[m].dot_clock), perFrame);
            }
        return std::nullopt;
    }
    return std::nullopt;
}

// Takes three completions: a first frame, one two frames on for a rough period, and one about half
// a second later for the result. It blocks meanwhile, and each wait gives up after a second.
std::optional<std::chrono::nanoseconds> ServerPicture::MeasureFramePeriod(const QWidget& widget) {
    xcb_connection_t* c = presentingConnection();
    if (!c || !PresentOffered(widget))
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(widget.window()->winId());
    eventsFor(c, window);
    const auto notify = [&](std::uint64_t target) {
        const std::uint32_t serial = ++presentEvents.serial;
        // Target 0 is long past, so the divisor of 1 makes the server wait for the next frame. A
        // real target needs no divisor and is met at that very frame.
        xcb_present_notify_msc(c, window, serial, target, target ? 0 : 1, 0);
        return awaitCompletion(serial, XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC,
                               std::chrono::steady_clock::now() + std::chrono::seconds(1));
    };
    // A completion's time comes a little after its frame, by varying amounts;
    // over half a second that spread hardly counts.
    const auto first = notify(0);
    if (!first)
        return std::nullopt;
    const auto second = notify(first->msc + 2);
    // Both counters must have moved on: equal ones would mean a division by zero, and smaller ones
    // would wrap around, being unsigned.
    if (!second || second->msc <= first->msc || second->ust <= first->ust)
        return std::nullopt;
    const double rough = double(second->ust - first->ust) / double(second->msc - first->msc);
    // A rough period of 16,667 microseconds gives 29 frames. Very long periods still get 2.
    const auto frames = std::max<std::uint64_t>(2, std::uint64_t(500'000 / rough));
    const auto last = notify(second->msc + frames);
    if (!last || last->msc <= first->msc || last->ust <= first->ust)
        return std::nullopt;
    // Scaled to nanoseconds before dividing, to keep the fraction: 31 frames in 516,677
    // microseconds give 16,667,000 nanoseconds each.
    return std::chrono::nanoseconds((last->ust - first->ust) * 1000 / (last->msc - first->msc));
}

// Queues the copy for the target frame and returns without waiting for it or flushing. The result
// holds the request number for Taken and the serial for AwaitPresented. The widget's place and
// visible part are those of this moment, not of the frame it appears on.
std::optional<ServerPicture::Queued>
ServerPicture::PresentOn(const QWidget& widget, const QRect& area, std::uint64_t targetMsc) {
    Server& s = *m_server;
    if (!presentAnswers())
        return std::nullopt;
    xcb_special_event_t* queue = eventsFor(s.connection, s.window);
    if (!queue)
        return std::nullopt;
    // What is copied: the area, where the widget is in view (in the picture's pixels).
    const QRect place = placeInWindow(widget, s.size);
    const std::vector<xcb_rectangle_t> rects = rectanglesOf(visiblePixels(widget, s.size) & area);
    const xcb_xfixes_region_t region = xcb_generate_id(s.connection);
    xcb_xfixes_create_region(s.connection, region, static_cast<std::uint32_t>(rects.size()),
                             rects.data());
    const std::uint32_t serial = ++presentEvents.serial;
    // The checked form keeps an error for Taken to collect; otherwise it would arrive among the
    // ordinary events and be dropped there. The region is passed as the part to update, in the
    // pixmap's coordinates.
    const xcb_void_cookie_t cookie = xcb_present_pixmap_checked(
        s.connection, s.window, s.pixmap, serial, XCB_NONE, region,
        static_cast<std::int16_t>(place.x()), static_cast<std::int16_t>(place.y()), XCB_NONE,
        XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, targetMsc, 0, 0, 0, nullptr);
    // Requests are carried out in order, so the region still exists when the presentation names
    // it.
    xcb_xfixes_destroy_region(s.connection, region);
    return Queued{serial, cookie.sequence};
}

// Waits until the server has dealt with the queued request. True means it was accepted, not that
// the picture is on screen yet.
bool ServerPicture::Taken(const Queued& queued) {
    xcb_connection_t* c = presentingConnection();
    if (!c)
        return false;
    if (xcb_generic_error_t* error = xcb_request_check(c, xcb_void_cookie_t{queued.request})) {
        std::free(error);
        return false;
    }
    // A connection that broke yields no error object either, so it is checked on its own.
    return !xcb_connection_has_error(c);
}

// Takes the serial from PresentOn's result. Pictures queued together can be awaited in either
// order, but each only once, as its completion is used up.
std::optional<ServerPicture::Presented>
ServerPicture::AwaitPresented(std::uint32_t serial, std::chrono::steady_clock::time_point giveUp) {
    const auto done = awaitCompletion(serial, XCB_PRESENT_COMPLETE_KIND_PIXMAP, giveUp);
    if (!done)
        return std::nullopt;
    return Presented{done->msc, fromUst(done->ust)};
}

// Gives the count from which a target for PresentOn can be reckoned: with frame 5000 now, 5003 is
// three frames on. Asking for another window than the last one drops the completions still
// waiting.
std::optional<ServerPicture::Presented> ServerPicture::CurrentFrame(const QWidget& widget) {
    xcb_connection_t* c = presentingConnection();
    if (!c || !presentAnswers())
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(widget.window()->winId());
    eventsFor(c, window);
    // No divisor and a frame already past: the server answers at once with
    // the frame it is at.
    const std::uint32_t serial = ++presentEvents.serial;
    xcb_present_notify_msc(c, window, serial, 0, 0, 0);
    const auto done = awaitCompletion(serial, XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC,
                                      std::chrono::steady_clock::now() + std::chrono::seconds(1));
    if (!done)
        return std::nullopt;
    return Presented{done->msc, fromUst(done->ust)};
}

#endif

#else

// Holds nothing, as Create makes no picture here, but the type must be complete for the destructor
// to delete it through its pointer.
struct ServerPicture::Server {};

xcb_connection_t* ServerPicture::Connection() {
    return nullptr;
}
bool ServerPicture::ConnectionFailed() {
    return false;
}
bool ServerPicture::TakeConnectionFailure() {
    return false;
}
bool ServerPicture::FullyObscured(const QWidget&) {
    return false;
}
std::unique_ptr<ServerPicture> ServerPicture::Create(const QWidget&, const QImage&) {
    return nullptr;
}
ServerPicture::ServerPicture(std::unique_ptr<Server> server) : m_server(std::move(server)) {}
ServerPicture::~ServerPicture() = default;
bool ServerPicture::Fits(const QWidget&, const QImage&) const {
    return false;
}
void ServerPicture::Upload(const QImage&) {}
void ServerPicture::clipTo(const QWidget&) {}
void ServerPicture::Ready(const QWidget&) {}
void ServerPicture::Show(const QWidget&, const QRect&) {}
std::chrono::steady_clock::time_point ServerPicture::LastSent() const {
    return {};
}

#endif

#ifndef PERCEPTION_HAVE_XCB_PRESENT
// Without the Present extension nothing is presented on frames.
bool ServerPicture::PresentOffered(const QWidget&) {
    // Callers get the same answer as from a server that lacks the extension, so they need no case
    // of their own for this build.
    return false;
}
std::optional<std::pair<std::uint64_t, std::uint64_t>>
ServerPicture::ReportedRefresh(const QWidget&) {
    return std::nullopt;
}
std::optional<std::chrono::nanoseconds> ServerPicture::MeasureFramePeriod(const QWidget&) {
    return std::nullopt;
}
std::optional<ServerPicture::Queued> ServerPicture::PresentOn(const QWidget&, const QRect&,
                                                              std::uint64_t) {
    return std::nullopt;
}
bool ServerPicture::Taken(const Queued&) {
    // PresentOn hands out nothing to ask about in this build.
    return false;
}
std::optional<ServerPicture::Presented>
ServerPicture::AwaitPresented(std::uint32_t, std::chrono::steady_clock::time_point) {
    return std::nullopt;
}
std::optional<ServerPicture::Presented> ServerPicture::CurrentFrame(const QWidget&) {
    return std::nullopt;
}
#endif
