/*
 * Checks PreferredPlatform(), which picks a Qt platform name from a set of environment variables
 * and the command line. Each table row lists variables, arguments and the expected name; choice()
 * builds an environment and an argument list from them and compares the result. The rows that
 * expect "xcb" have DISPLAY set together with a sign of a Wayland session, and no platform chosen
 * by the user.
 */
#include "app/DisplayPlatform.h"

#include <QTest>

class TestDisplayPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data() {
        QTest::addColumn<QStringList>("variables"); // NAME=value
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("X11 session")
            << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << none << "";
        QTest::newRow("Wayland with XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << none << "xcb";
        QTest::newRow("Wayland session type with XWayland")
            << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << none << "xcb";
        QTest::newRow("Wayland without an X server")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << none << "";
        QTest::newRow("no display at all") << QStringList{} << none << "";
        QTest::newRow("user chose Wayland by variable")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
            << none << "";
        QTest::newRow("an empty platform variable is no choice")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="} << none
            << "xcb";
        QTest::newRow("user chose by -platform")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
            << QStringList{"-platform", "wayland"} << "";
        QTest::newRow("user chose by --platform")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
            << QStringList{"--platform", "wayland"} << "";
        // This option begins with "-platform", so matching by prefix would wrongly take it for the
        // user's choice.
        QTest::newRow("-platformtheme is not a platform")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
            << QStringList{"-platformtheme", "gtk3"} << "xcb";
        QTest::newRow("empty session values")
            << QStringList{"WAYLAND_DISPLAY=", "XDG_SESSION_TYPE=tty", "DISPLAY=:0"} << none << "";
    }
    void choice() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QProcessEnvironment environment(QProcessEnvironment::InheritFromParent);
        environment.clear();
        for (const QString& variable : variables) {
            // Splits at the first equals sign: "DISPLAY=:0" has it at 7, giving "DISPLAY" and
            // ":0". "QT_QPA_PLATFORM=" becomes a variable that is set but empty.
            const qsizetype eq = variable.indexOf('=');
            environment.insert(variable.left(eq), variable.mid(eq + 1));
        }
        // Position 0 of a command line is the program's name, so the row's options have to start
        // at position 1.
        arguments.prepend(QStringLiteral("perception"));
        QCOMPARE(PreferredPlatform(environment, arguments), expected);
    }
    // Here "-platform" stands at position 0, where it is the program's name, so the choice must
    // still be "xcb".
    void programNameIsNotAnOption() {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        QCOMPARE(PreferredPlatform(environment, {QStringLiteral("-platform")}),
                 QStringLiteral("xcb"));
    }
};

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
