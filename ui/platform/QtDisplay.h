#pragma once

#include <QByteArray>

struct xcb_connection_t;

// The X display the toolkit's window system talks to, where it is X11 (the
// xcb platform), and its connection. Every X connection of the program's own
// is made to that display, so that a display given on the command line
// (-display) or in DISPLAY means the same for all of them.
namespace QtDisplay {
// The toolkit's own X connection; none off X11 (offscreen may offer the
// interface without one).
xcb_connection_t* ToolkitConnection();
// The name of the display that connection reaches, as the toolkit resolved it
// (its -display option, or DISPLAY); empty off X11.
QByteArray Name();
// A connection of the caller's own to that display, or none (off X11, or the
// server refused it); the caller disconnects it.
xcb_connection_t* Connect(int* screenNumber = nullptr);
// One round trip: when it returns, the server has carried out every request
// sent on the connection before it.
void RoundTrip(xcb_connection_t* connection);
} // namespace QtDisplay
