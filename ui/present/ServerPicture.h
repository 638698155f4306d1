#pragma once

#include <QImage>
#include <QRegion>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;
class PresentingConnection;

// A picture of a widget kept by the X server as a pixmap and put on the
// widget's window with one CopyArea: the same single request whatever the
// picture holds, so every picture takes the same way to the screen. Only on
// the X11 platform, and only for windows whose pixels are plain 32-bit RGB;
// elsewhere Create() gives nothing and the caller draws through the toolkit.
class ServerPicture {
public:
    static std::unique_ptr<ServerPicture> Create(PresentingConnection& connection,
                                                 const QWidget& widget, const QImage& image);
    ~ServerPicture();
    ServerPicture(const ServerPicture&) = delete;
    ServerPicture& operator=(const ServerPicture&) = delete;

    // Replaces the picture with an image of the same size; returns once the
    // server holds it, so that showing it costs nothing more than the copy.
    void Upload(const QImage& image);
    // False when the widget's window or its size no longer fit the pixmap, or
    // the connection it was made on is gone.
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

    // For presenting the pixmap another way (see PresentQueue).
    std::uint32_t Pixmap() const;
    std::uint32_t Window() const;
    // Where the widget lies in its window, in the window's (device) pixels.
    QPoint PlaceIn(const QWidget& widget) const;
    // The part of the area (in the picture's pixels) that is in view.
    QRegion InView(const QWidget& widget, const QRect& area) const;

private:
    struct Server;
    explicit ServerPicture(std::unique_ptr<Server> server);
    void clipTo(const QWidget& widget);

    std::unique_ptr<Server> m_server;
};
