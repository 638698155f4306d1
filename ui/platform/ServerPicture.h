#pragma once

#include <QImage>
#include <QRegion>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QWidget;
struct xcb_connection_t;

// A picture of a widget kept by the X server as a pixmap and put on the
// widget's window with one CopyArea: the same single request whatever the
// picture holds, so every picture takes the same way to the screen. Only on
// the X11 platform, and only for windows whose pixels are plain 32-bit RGB;
// elsewhere Create() gives nothing and the caller draws through the toolkit.
class ServerPicture {
public:
    static std::unique_ptr<ServerPicture> Create(const QWidget& widget, const QImage& image);
    // The X connection pictures go through, a connection of their own beside
    // the toolkit's; none off X11.
    static xcb_connection_t* Connection();
    // Whether that connection, once made, has failed since (the server closed
    // it, or it broke): nothing goes through it any more, for the whole run.
    static bool ConnectionFailed();
    // True once: the first time it is asked after the connection failed.
    static bool TakeConnectionFailure();
    ~ServerPicture();
    ServerPicture(const ServerPicture&) = delete;
    ServerPicture& operator=(const ServerPicture&) = delete;

    // Replaces the picture with an image of the same size; returns once the
    // server holds it, so that showing it costs nothing more than the copy.
    void Upload(const QImage& image);
    // False when the widget's window or its size no longer fit the pixmap.
    bool Fits(const QWidget& widget, const QImage& image) const;
    // Works out beforehand where and how the next Show() copies, and wakes the
    // server, so that Show() finds both ready; for a Show() due in a moment.
    void Ready(const QWidget& widget);
    // Copies the area (in the picture's pixels) of the picture onto the
    // widget's place in its window, clipped to the widget's visible part, then
    // waits for a round trip: when it returns the pixels are in the frame buffer.
    void Show(const QWidget& widget, const QRect& area);
    // When the last Show() had its request written, just before it waited for the reply.
    std::chrono::steady_clock::time_point LastSent() const;

    // Frame-locked showing, through the X Present extension: the server puts
    // the picture on screen whole, at one refresh, and reports when.
    struct Presented {
        std::uint64_t msc = 0; // the frame counter
        std::chrono::steady_clock::time_point
            ust; // when it reached the screen (server's monotonic clock)
    };
    // Whether the server presents on frames for the widget's window.
    static bool PresentOffered(const QWidget& widget);
    // The refresh rate, as frames per second = first / second, of the screen
    // area showing the widget, where the screen reports one.
    static std::optional<std::pair<std::uint64_t, std::uint64_t>>
    ReportedRefresh(const QWidget& widget);
    // The frame period as the server's own frame counter advances, over a few frames.
    static std::optional<std::chrono::nanoseconds> MeasureFramePeriod(const QWidget& widget);
    // Queues the area (in the picture's pixels) of the picture for frame
    // targetMsc, 0 for the next one, and returns at once, before the server
    // has seen it, with the serial to await; nothing where it cannot be sent.
    struct Queued {
        std::uint32_t serial = 0;
        unsigned int request = 0;
    };
    std::optional<Queued> PresentOn(const QWidget& widget, const QRect& area,
                                    std::uint64_t targetMsc);
    // Whether the server took a queued presentation; the first asked waits
    // for one round trip, which answers for every one queued before it too.
    static bool Taken(const Queued& queued);
    // Waits until the presentation with this serial has reached the screen,
    // giving up at the moment given (now: only looks whether it has).
    static std::optional<Presented> AwaitPresented(std::uint32_t serial,
                                                   std::chrono::steady_clock::time_point giveUp);
    // The frame the widget's screen showed last, and when; at once.
    static std::optional<Presented> CurrentFrame(const QWidget& widget);
    // Whether the X server reported the widget's window fully covered by
    // others (it does so only where no compositing manager redirects windows).
    static bool FullyObscured(const QWidget& widget);

private:
    struct Server;
    explicit ServerPicture(std::unique_ptr<Server> server);
    void clipTo(const QWidget& widget);

    std::unique_ptr<Server> m_server;
};
