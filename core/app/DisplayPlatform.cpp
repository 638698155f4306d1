#include "app/DisplayPlatform.h"

#include "app/CommandLine.h"

#include <QCoreApplication>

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
    if (!chosen.isEmpty()) {
        // "xcb", "xcb:settings", or a list "xcb;offscreen" tried in order.
        c.x11 = chosen.section(u';', 0, 0).section(u':', 0, 0) == u"xcb";
        if (c.x11 && xDisplay.isEmpty())
            c.refusal = QStringLiteral("perception: ") +
                        QCoreApplication::translate("DisplayPlatform",
                                                    "нет дисплея X для окна (DISPLAY не задан, "
                                                    "-display не указан).");
    } else if (!xDisplay.isEmpty()) {
        c.x11 = true;
    } else if (environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        c.refusal = QStringLiteral("perception: ") +
                    QCoreApplication::translate("DisplayPlatform",
                                                "нет экрана для окна (не заданы ни DISPLAY, ни "
                                                "WAYLAND_DISPLAY); запустите программу из "
                                                "графического сеанса.");
    }
    if (c.x11)
        c.xDisplay = xDisplay;
    return c;
}

QString UnreachableDisplayText(const QString& display) {
    return QStringLiteral("perception: ") +
           QCoreApplication::translate("DisplayPlatform",
                                       "не удалось подключиться к дисплею X «%1» (X-сервер там "
                                       "не отвечает или не пускает этого пользователя); "
                                       "запустите программу из графического сеанса или "
                                       "укажите другой дисплей в -display.")
               .arg(display);
}
