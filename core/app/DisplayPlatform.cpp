#include "app/DisplayPlatform.h"

QString PreferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments) {
    const auto set = [&environment](const char* name) {
        return !environment.value(QString::fromLatin1(name)).isEmpty();
    };
    if (set("QT_QPA_PLATFORM"))
        return {};
    // Qt takes the option with one dash or two.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == u"-platform" || arguments[i] == u"--platform")
            return {};
    const bool wayland = set("WAYLAND_DISPLAY") ||
                         environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    return wayland && set("DISPLAY") ? QStringLiteral("xcb") : QString();
}
