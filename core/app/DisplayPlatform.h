#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The Qt platform the program asks for before the application is built, or an
// empty text to leave the choice to Qt. The exposure timing needs X11, so a
// Wayland session with an X server beside it (XWayland) gets "xcb", unless the
// user chose a platform: QT_QPA_PLATFORM, or -platform among the arguments
// (the program's name first, as in argv).
QString PreferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments);
