/*
 * Works out, from the environment and the arguments alone, which Qt platform and X display the
 * window will use, before Qt starts. ChooseDisplay combines the other functions into one
 * DisplayChoice and fills in a refusal line when no display can be found. Arguments take
 * precedence over environment variables throughout.
 */
#include "app/DisplayPlatform.h"

#include "app/CommandLine.h"

namespace {
// The platform the user chose: -platform (which Qt reads after the
// environment), else QT_QPA_PLATFORM; empty when none.
QString chosenPlatform(const QProcessEnvironment& environment, const QStringList& arguments) {
    if (const auto option = QtOptionValue(arguments, QStringLiteral("platform")))
        return *option;
    return environment.value(QStringLiteral("QT_QPA_PLATFORM"));
}
} // namespace

QString PreferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments) {
    // A variable set to an empty text counts as not set.
    const auto set = [&environment](const char* name) {
        return !environment.value(QString::fromLatin1(name)).isEmpty();
    };
    if (set("QT_QPA_PLATFORM") || QtOptionValue(arguments, QStringLiteral("platform")))
        return {};
    const bool wayland = set("WAYLAND_DISPLAY") ||
                         environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    // With WAYLAND_DISPLAY and DISPLAY both set this gives "xcb"; without DISPLAY there is no X
    // server to use, and Qt keeps the choice.
    return wayland && set("DISPLAY") ? QStringLiteral("xcb") : QString();
}

QString XDisplayName(const QProcessEnvironment& environment, const QStringList& arguments) {
    return QtOptionValue(arguments, QStringLiteral("display"))
        .value_or(environment.value(QStringLiteral("DISPLAY")));
}

DisplayChoice ChooseDisplay(const QProcessEnvironment& environment, const QStringList& arguments) {
    DisplayChoice c;
    c.platform = PreferredPlatform(environment, arguments);
    const QString chosen = chosenPlatform(environment, arguments);
    const QString xDisplay = XDisplayName(environment, arguments);
    // Only the first entry of a list decides: "xcb:settings" and "xcb;offscreen" count as X11,
    // "offscreen;xcb" does not. A platform other than xcb is never refused here, as it may need no
    // X display.
    if (!chosen.isEmpty()) {
        // "xcb", "xcb:settings", or a list "xcb;offscreen" tried in order.
        c.x11 = chosen.section(u';', 0, 0).section(u':', 0, 0) == u"xcb";
        if (c.x11 && xDisplay.isEmpty())
            c.refusal = QStringLiteral("perception: no X display to show the window on (DISPLAY "
                                       "is not set and no -display given).");
    } else if (!xDisplay.isEmpty()) {
        c.x11 = true;
    } else if (environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        // Reached only with no platform chosen and neither kind of display named. With
        // WAYLAND_DISPLAY alone there is no refusal and x11 stays false.
        c.refusal = QStringLiteral("perception: no display to show the window on (neither "
                                   "DISPLAY nor WAYLAND_DISPLAY is set); start it from a "
                                   "graphical session.");
    }
    // Left empty for other platforms even when DISPLAY is set, as with "-platform offscreen".
    if (c.x11)
        c.xDisplay = xDisplay;
    return c;
}

QString UnreachableDisplayText(const QString& display) {
    return QStringLiteral("perception: cannot connect to the X display \"%1\" (no X server "
                          "answers there, or it refuses this user); start the program from a "
                          "graphical session, or name another with -display.")
        .arg(display);
}
