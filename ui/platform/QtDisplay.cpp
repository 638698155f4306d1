/*
 * Finds the X connection the toolkit draws through and opens further ones to the same display.
 * Each lookup starts by asking the toolkit for its connection, so off the xcb platform the name
 * comes back empty and no connection is opened. Built without XCB, the same functions are still
 * there and answer with nothing.
 */
#include "platform/QtDisplay.h"

#include <QGuiApplication>

#ifdef PERCEPTION_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#ifdef PERCEPTION_HAVE_XLIB
#include <X11/Xlib.h>
#endif
#endif

namespace QtDisplay {

#ifdef PERCEPTION_HAVE_XCB
xcb_connection_t* ToolkitConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QByteArray Name() {
    if (!ToolkitConnection())
        return {};
#ifdef PERCEPTION_HAVE_XLIB
    // The toolkit opens its display through Xlib, which keeps the name it
    // was given (or found in DISPLAY).
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display())
            return QByteArray(XDisplayString(display));
#endif
    return qgetenv("DISPLAY");
}

xcb_connection_t* Connect(int* screenNumber) {
    if (!ToolkitConnection())
        return nullptr;
    const QByteArray name = Name();
    xcb_connection_t* c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), screenNumber);
    // xcb_connect does not return null on failure: a refused connection is an object in an error
    // state, which still has to be disconnected to be freed.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

void RoundTrip(xcb_connection_t* connection) {
    if (connection)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
#else
xcb_connection_t* ToolkitConnection() {
    return nullptr;
}
QByteArray Name() {
    return {};
}
xcb_connection_t* Connect(int*) {
    return nullptr;
}
void RoundTrip(xcb_connection_t*) {}
#endif

} // namespace QtDisplay
