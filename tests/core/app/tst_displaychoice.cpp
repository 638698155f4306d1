// Which display the window goes to, worked out before Qt starts, as Qt
// itself will choose it: Qt's -platform and -display respected, the X display
// named for every connection of the program's own, and one line where there
// is plainly no display at all.

#include "app/DisplayPlatform.h"

#include <QTest>

class TestDisplayChoice : public QObject {
    Q_OBJECT
    static QProcessEnvironment environmentOf(const QStringList& variables) {
        // Starts empty, not as a copy of the process's own environment, so the DISPLAY of the
        // machine running the test has no effect on a row.
        QProcessEnvironment environment;
        for (const QString& variable : variables) {
            // Cuts at the first '=': "DISPLAY=:0" has it at 7, which gives the name "DISPLAY" and
            // the value ":0". Without any '=' the index is -1 and the whole string would become
            // both name and value, so each entry in the table needs one.
            const qsizetype eq = variable.indexOf(u'=');
            environment.insert(variable.left(eq), variable.mid(eq + 1));
        }
        return environment;
    }

private slots:
    void choice_data() {
        QTest::addColumn<QStringList>("variables"); // NAME=value
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<QString>("platform");      // asked for by the program
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QString>("xDisplay");
        QTest::addColumn<QString>("refusal");
        const QStringList none;
        const QString noDisplay =
            "perception: нет экрана для окна (не заданы ни DISPLAY, ни WAYLAND_DISPLAY); "
            "запустите программу из графического сеанса.";
        const QString noX =
            "perception: нет дисплея X для окна (DISPLAY не задан, -display не указан).";
        QTest::newRow("X11 session")
            << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << none << "" << true << ":0"
            << "";
        QTest::newRow("nothing at all") << none << none << "" << false << "" << noDisplay;
        QTest::newRow("-platform offscreen, no display")
            << none << QStringList{"-platform", "offscreen"} << "" << false << ""
            << "";
        QTest::newRow("--platform offscreen, no display")
            << none << QStringList{"--platform", "offscreen"} << "" << false << ""
            << "";
        QTest::newRow("QT_QPA_PLATFORM=offscreen, no display")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << none << "" << false << ""
            << "";
        QTest::newRow("-display over DISPLAY")
            << QStringList{"DISPLAY=:0"} << QStringList{"-display", ":1"} << "" << true << ":1"
            << "";
        QTest::newRow("-display without DISPLAY")
            << none << QStringList{"-display", "host:2.0"} << "" << true << "host:2.0"
            << "";
        QTest::newRow("-platform xcb, no display")
            << none << QStringList{"-platform", "xcb"} << "" << true << "" << noX;
        QTest::newRow("QT_QPA_PLATFORM=xcb, no display")
            << QStringList{"QT_QPA_PLATFORM=xcb"} << none << "" << true << "" << noX;
        QTest::newRow("-platform wins over QT_QPA_PLATFORM")
            << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=:5"}
            << QStringList{"-platform", "xcb"} << "" << true << ":5"
            << "";
        QTest::newRow("a list of platforms, xcb first")
            << QStringList{"QT_QPA_PLATFORM=xcb;offscreen", "DISPLAY=:4"} << none << "" << true
            << ":4"
            << "";
        QTest::newRow("xcb with its own settings")
            << QStringList{"DISPLAY=:4"} << QStringList{"-platform", "xcb:nograb"} << "" << true
            << ":4"
            << "";
        QTest::newRow("Wayland with XWayland: xcb asked for")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << none << "xcb" << true
            << ":0"
            << "";
        QTest::newRow("Wayland alone: Qt's choice")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << none << ""
            << false << ""
            << "";
        QTest::newRow("-display as the value of another option")
            << QStringList{"DISPLAY=:0"} << QStringList{"-style", "-display", ":1"} << "" << true
            << ":0"
            << "";
    }
    void choice() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(bool, x11);
        QFETCH(QString, xDisplay);
        QFETCH(QString, refusal);
        arguments.prepend(QStringLiteral("perception"));
        const QProcessEnvironment environment = environmentOf(variables);
        const DisplayChoice c = ChooseDisplay(environment, arguments);
        QCOMPARE(c.platform, platform);
        QCOMPARE(c.x11, x11);
        QCOMPARE(c.xDisplay, xDisplay);
        QCOMPARE(c.refusal, refusal);
        // The one name every X connection of the program uses.
        if (x11)
            QCOMPARE(XDisplayName(environment, arguments), xDisplay);
    }

    // The line for a display that does not answer names it.
    void unreachableNamesTheDisplay() {
        const QString line = UnreachableDisplayText(QStringLiteral(":199"));
        QVERIFY2(line.startsWith(QStringLiteral("perception: ")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("«:199»")), qPrintable(line));
        QVERIFY(!line.contains(u'\n'));
    }
};

// Makes no application object, so the test itself runs on a machine without a display.
QTEST_APPLESS_MAIN(TestDisplayChoice)
#include "tst_displaychoice.moc"
