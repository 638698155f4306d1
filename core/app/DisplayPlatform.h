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

// The X display Qt's xcb platform connects to: the last -display among the
// arguments, else $DISPLAY. Every X connection of the program's own uses it.
QString XDisplayName(const QProcessEnvironment& environment, const QStringList& arguments);

// Where the window is to be shown, worked out before Qt starts as Qt will
// choose it.
struct DisplayChoice {
    QString platform; // to ask Qt for (PreferredPlatform); empty: Qt's own choice
    bool x11 = false; // the platform Qt will load is xcb
    QString xDisplay; // then the X display it connects to
    QString refusal;  // the line when there is plainly no display to show it on
};
DisplayChoice ChooseDisplay(const QProcessEnvironment& environment, const QStringList& arguments);

// The line for an X display that cannot be connected to.
QString UnreachableDisplayText(const QString& display);
