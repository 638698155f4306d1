#include "present/ServerPicture.h"

#include "platform/QtDisplay.h"
#include "present/PresentingConnection.h"

#include <QWidget>

#ifdef PERCEPTION_HAVE_XCB
#include <xcb/xcb.h>

#include "present/XcbRectangles.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Frees an XCB reply at the end of its scope. It must not be copied, since both copies would free
// the same reply.
template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Searches each screen, its depths and their visuals. The result points into the connection's
// setup data, so it is not to be freed and lasts only as long as the connection.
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
    // Depth alone does not tell the layout: a server may pack 24-bit pixels into three bytes, and
    // rows of four-byte pixels would then come out skewed.
    if (format == formats + count || format->bits_per_pixel != 32)
        return false;
    const Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)};
    if (!attributes)
        return false;
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    return visual && visual->red_mask == 0xFF0000u && visual->green_mask == 0x00FF00u &&
           visual->blue_mask == 0x0000FFu;
}

// The widget's corner in its window, scaled to device pixels: at (10, 20) with a ratio of 1.5 it
// is (15, 30). The size is the picture's own, already in pixels, and is not scaled.
QRect placeInWindow(const QWidget& widget, QSize pixels) {
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return QRect((QPointF(at) * widget.devicePixelRatioF()).toPoint(), pixels);
}

// The part of the widget in view, in its own (device) pixels, within a
// picture of that many pixels.
QRegion visiblePixels(const QWidget& widget, QSize pixels) {
    const qreal ratio = widget.devicePixelRatioF();
    QRegion visible;
    // Each rectangle is scaled and rounded by itself: with a ratio of 1.25, one at x 3 and 101
    // wide starts at 4 and is 126 wide. Rounding may reach past the picture, hence the cut to its
    // bounds afterwards.
    for (const QRect& r : widget.visibleRegion())
        visible +=
            QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    return visible & QRect(QPoint(0, 0), pixels);
}

} // namespace

struct ServerPicture::Server {
    // Not owned, and read even in the destructor, so the PresentingConnection must outlive every
    // picture made on it.
    PresentingConnection* owner = nullptr;
    std::uint64_t generation = 0;
    xcb_connection_t* connection = nullptr;
    // The toolkit's connection at the time of creation: Upload() waits on it, and Fits() turns the
    // picture down once the toolkit has another.
    xcb_connection_t* toolkit = nullptr;
    xcb_window_t window = 0;
    xcb_pixmap_t pixmap = 0;
    xcb_gcontext_t gc = 0;       // copies to the window, clipped to what is in view
    xcb_gcontext_t uploadGc = 0; // fills the pixmap, never clipped
    std::uint8_t depth = 0;
    QSize size;
    QRegion clip; // in the window's pixels; empty for none set
    // Tells an empty clip from no clip at all: with this set and the region empty, nothing of the
    // widget is in view.
    bool clipped = false;
    // Set by Ready() and used up by the next Show().
    std::optional<QRect> readyPlace;
    std::chrono::steady_clock::time_point sent;

    // Both halves are needed. A new connection may be allocated at the old one's address, which
    // only the count reveals; and when a renewal fails the count stays the same, but the pointer
    // is null.
    bool current() const { return owner->Generation() == generation && owner->Raw() == connection; }
    ~Server() {
        // A connection made anew took the old one's resources with it.
        if (!current())
            return;
        if (gc)
            xcb_free_gc(connection, gc);
        if (uploadGc)
            xcb_free_gc(connection, uploadGc);
        if (pixmap)
            xcb_free_pixmap(connection, pixmap);
        xcb_flush(connection);
    }
};

std::unique_ptr<ServerPicture> ServerPicture::Create(PresentingConnection& connection,
                                                     const QWidget& widget, const QImage& image) {
    xcb_connection_t* c = connection.Get();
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
    server->owner = &connection;
    server->generation = connection.Generation();
    server->connection = c;
    server->toolkit = QtDisplay::ToolkitConnection();
    server->window = window;
    server->depth = geometry->depth;
    server->size = image.size();
    // The ids are chosen on this side and the create requests wait for no answer, so making these
    // three costs no round trip.
    server->pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, server->depth, server->pixmap, window,
                      static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(image.height()));
    server->gc = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    // Otherwise the server would answer every copy with an exposure event, even when nothing was
    // missing.
    xcb_create_gc(c, server->gc, server->pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    server->uploadGc = xcb_generate_id(c);
    xcb_create_gc(c, server->uploadGc, server->pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    connection.Watch(window);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<ServerPicture> picture(new ServerPicture(std::move(server)));
    picture->clipTo(widget);
    picture->Upload(image);
    return picture;
}

ServerPicture::ServerPicture(std::unique_ptr<Server> server) : m_server(std::move(server)) {}

ServerPicture::~ServerPicture() = default;

bool ServerPicture::Fits(const QWidget& widget, const QImage& image) const {
    // The window's id is compared because Qt can give a widget a new native window, and the
    // picture would then be copied to the old one.
    return m_server->current() && m_server->size == image.size() &&
           image.format() == QImage::Format_RGB32 &&
           m_server->window == static_cast<xcb_window_t>(widget.window()->winId()) &&
           m_server->toolkit == QtDisplay::ToolkitConnection();
}

void ServerPicture::Upload(const QImage& image) {
    Server& s = *m_server;
    // What the toolkit has drawn before goes first: the two connections'
    // requests are not ordered against each other otherwise.
    QtDisplay::RoundTrip(s.toolkit);
    s.owner->TakeEvents();
    // In strips that each fit one request.
    constexpr std::size_t kPutImageHeader = 24;
    // The limit is given in units of four bytes. With 65535 units, 262140 bytes, an image 1000
    // pixels wide has room for 262116 / 4000 = 65 rows a strip, so 377 rows go in six strips, the
    // last of 52. The inner maximum keeps an image of no width from dividing by zero.
    const std::size_t maxRequest = std::size_t(xcb_get_maximum_request_length(s.connection)) * 4;
    const std::size_t line = std::size_t(image.width()) * 4;
    const int rowsPerStrip =
        std::max(1, int((maxRequest - kPutImageHeader) / std::max<std::size_t>(line, 1)));
    std::vector<std::uint8_t> strip;
    for (int y = 0; y < image.height(); y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, image.height() - y);
        strip.resize(line * std::size_t(rows));
        // Copied row by row because an image's rows may lie further apart in memory than their
        // pixels need, while the request expects them tightly packed.
        for (int r = 0; r < rows; ++r)
            std::copy_n(image.constScanLine(y + r), line, strip.data() + line * std::size_t(r));
        xcb_put_image(s.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, s.pixmap, s.uploadGc,
                      static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(y), 0, s.depth,
                      static_cast<std::uint32_t>(strip.size()), strip.data());
    }
    QtDisplay::RoundTrip(s.connection);
}

void ServerPicture::clipTo(const QWidget& widget) {
    Server& s = *m_server;
    const QRect place = placeInWindow(widget, s.size);
    // Moved from the picture's coordinates to the window's, since the clip is set with its origin
    // at the window's corner.
    const QRegion visible = visiblePixels(widget, s.size).translated(place.topLeft());
    // The common case, the whole widget in view, needs no clip at all.
    const bool whole = visible == QRegion(place);
    // Nothing is sent when the context is already right: unclipped for a widget wholly in view, or
    // holding this very region otherwise.
    if (whole ? !s.clipped : s.clipped && visible == s.clip)
        return;
    if (whole) {
        const std::uint32_t none = XCB_NONE;
        xcb_change_gc(s.connection, s.gc, XCB_GC_CLIP_MASK, &none);
    } else {
        const std::vector<xcb_rectangle_t> rects = rectanglesOf(visible);
        // An empty list is valid and lets nothing through, the opposite of the mask None above, so
        // a fully hidden widget is not drawn over others.
        xcb_set_clip_rectangles(s.connection, XCB_CLIP_ORDERING_UNSORTED, s.gc, 0, 0,
                                static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    s.clipped = !whole;
    s.clip = whole ? QRegion() : visible;
}

void ServerPicture::Ready(const QWidget& widget) {
    Server& s = *m_server;
    clipTo(widget);
    // Show() takes this place and the clip as they are without asking the widget again, so if the
    // widget moves in between, Ready() must be called once more.
    s.readyPlace = placeInWindow(widget, s.size);
    // A server that has slept through the exposure wakes slower than one
    // that has just been busy, as it was for the picture before.
    xcb_no_operation(s.connection);
    xcb_flush(s.connection);
}

void ServerPicture::Show(const QWidget& widget, const QRect& area) {
    Server& s = *m_server;
    if (!s.readyPlace)
        clipTo(widget);
    const QRect place = s.readyPlace.value_or(placeInWindow(widget, s.size));
    // Good for one copy only; a Show() without a new Ready() works out place and clip itself.
    s.readyPlace.reset();
    // Cut to the picture, as copying from outside the pixmap has no defined pixels. Source and
    // target shift together: with the widget at (15, 30), an area starting at (100, 50) lands at
    // (115, 80).
    const QRect from = area & QRect(QPoint(0, 0), s.size);
    if (!from.isEmpty())
        xcb_copy_area(
            s.connection, s.pixmap, s.window, s.gc, static_cast<std::int16_t>(from.x()),
            static_cast<std::int16_t>(from.y()), static_cast<std::int16_t>(place.x() + from.x()),
            static_cast<std::int16_t>(place.y() + from.y()),
            static_cast<std::uint16_t>(from.width()), static_cast<std::uint16_t>(from.height()));
    // Written out with the round trip's own request, a moment from now.
    s.sent = std::chrono::steady_clock::now();
    // The time is taken before this wait, so LastSent() does not include the server's work on the
    // copy.
    QtDisplay::RoundTrip(s.connection);
}

std::chrono::steady_clock::time_point ServerPicture::LastSent() const {
    return m_server->sent;
}

std::uint32_t ServerPicture::Pixmap() const {
    return m_server->pixmap;
}

std::uint32_t ServerPicture::Window() const {
    return m_server->window;
}

QPoint ServerPicture::PlaceIn(const QWidget& widget) const {
    return placeInWindow(widget, m_server->size).topLeft();
}

// The result stays in the picture's pixels; PlaceIn() gives the offset that turns it into the
// window's.
QRegion ServerPicture::InView(const QWidget& widget, const QRect& area) const {
    return visiblePixels(widget, m_server->size) & area;
}

#else

struct ServerPicture::Server {};

// Without XCB no picture is ever made, so callers always take their other way of drawing, and the
// bodies below only satisfy the declaration.
std::unique_ptr<ServerPicture> ServerPicture::Create(PresentingConnection&, const QWidget&,
                                                     const QImage&) {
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
std::uint32_t ServerPicture::Pixmap() const {
    return 0;
}
std::uint32_t ServerPicture::Window() const {
    return 0;
}
QPoint ServerPicture::PlaceIn(const QWidget&) const {
    return {};
}
QRegion ServerPicture::InView(const QWidget&, const QRect&) const {
    return {};
}

#endif
