// The question strip and the work area each built alone on a bare window,
// driven through what they offer the rest of the program.

#include "TestSupport.h"

#include "trial/QuestionStrip.h"
#include "trial/WorkArea.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// QTest's addColumn and QFETCH store values by meta-type, so StripPanel has to be known to it
// before it can be a column of a data table.
Q_DECLARE_METATYPE(StripPanel)

namespace {
// Searches the whole tree below host, by type and object name together. A miss ends the whole run
// through qFatal, so callers use the result without a null check.
template <typename T> T* control(QWidget& host, const QString& name) {
    T* found = host.findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

// Asks isHidden, the panel's own state, because the host is not shown in the tests that use it and
// isVisible would then be false for all of them. Names come in the order of the host's child list.
QStringList shownPanels(QWidget& host) {
    QStringList names;
    for (QGroupBox* box : host.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (!box->isHidden())
            names << box->objectName();
    return names;
}

} // namespace

class TestTrialPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // Child objects are listed in the order they were added to the parent, so the exact list pins
    // the order of the panels, gbMenu4 ahead of gbMenu3, as well as their number.
    void theStripHasItsPanelsInTheOrderTheyLie() {
        QWidget host;
        QuestionStrip strip(&host);
        QStringList names;
        for (QGroupBox* box : host.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            names << box->objectName();
        QCOMPARE(names,
                 (QStringList{"gbMenu4", "gbMenu3", "gbMenu5", "gbMenu6", "gbMenu7", "gbMenu8"}));
    }

    void onePanelInUseAndOneShownOverIt_data() {
        QTest::addColumn<StripPanel>("panel");
        QTest::addColumn<QString>("name");
        QTest::newRow("another subject") << StripPanel::AnotherSubject << "gbMenu4";
        QTest::newRow("ask") << StripPanel::Ask << "gbMenu3";
        QTest::newRow("answer") << StripPanel::Answer << "gbMenu5";
        QTest::newRow("show graph") << StripPanel::ShowGraph << "gbMenu6";
        QTest::newRow("graph") << StripPanel::Graph << "gbMenu7";
        QTest::newRow("pair choice") << StripPanel::PairChoice << "gbMenu8";
    }
    void onePanelInUseAndOneShownOverIt() {
        QFETCH(StripPanel, panel);
        QFETCH(QString, name);
        QWidget host;
        QuestionStrip strip(&host);
        // Everything is shown first, so that hideAllBut has something to hide in each row and a
        // panel left over would turn up in the list.
        for (QGroupBox* box : host.findChildren<QGroupBox*>())
            box->show();
        strip.hideAllBut(panel);
        strip.show(panel);
        QCOMPARE(shownPanels(host), QStringList{name});
        // A plain show adds a panel and leaves the one in use alone. For "ask" the count goes from
        // 1 to 2; for "pair choice" the panel is already up and the count stays 1.
        strip.show(StripPanel::PairChoice);
        QCOMPARE(shownPanels(host).size(), panel == StripPanel::PairChoice ? 1 : 2);
        QVERIFY(shownPanels(host).contains(name));
    }

    void theStripTellsWhatWasPressed_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("btOk3") << "btOk3"
                               << "trialAsked";
        QTest::newRow("btClose3") << "btClose3"
                                  << "trialsRefused";
        QTest::newRow("lbOk4") << "lbOk4"
                               << "anotherSubject";
        QTest::newRow("btClose4") << "btClose4"
                                  << "noOtherSubject";
        QTest::newRow("btOk6") << "btOk6"
                               << "graphAsked";
        QTest::newRow("btClose6") << "btClose6"
                                  << "graphRefused";
        QTest::newRow("btOk7") << "btOk7"
                               << "graphSeen";
    }
    void theStripTellsWhatWasPressed() {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        QWidget host;
        QuestionStrip strip(&host);
        QStringList heard;
        // Makes one slot for each signal. The inner lambda keeps the bare pointer, which holds
        // because each name passed in is a string literal.
        const auto hear = [&heard](const char* name) { return [&heard, name] { heard << name; }; };
        connect(&strip, &QuestionStrip::trialAsked, this, hear("trialAsked"));
        connect(&strip, &QuestionStrip::trialsRefused, this, hear("trialsRefused"));
        connect(&strip, &QuestionStrip::anotherSubject, this, hear("anotherSubject"));
        connect(&strip, &QuestionStrip::noOtherSubject, this, hear("noOtherSubject"));
        connect(&strip, &QuestionStrip::graphAsked, this, hear("graphAsked"));
        connect(&strip, &QuestionStrip::graphRefused, this, hear("graphRefused"));
        connect(&strip, &QuestionStrip::graphSeen, this, hear("graphSeen"));
        // click() works on a button of a host that is not shown, but does nothing on a disabled
        // one, so the buttons must be enabled in a freshly built strip.
        control<QPushButton>(host, button)->click();
        // All seven signals are listened to and the whole list is compared, so a button that sends
        // the wrong signal, or a second one besides its own, fails here.
        QCOMPARE(heard, QStringList{signal});
    }

    // The answer as typed (in capitals) with the way it was confirmed; keys
    // other than Enter confirm nothing.
    void theAnswerIsToldWithHowItWasConfirmed() {
        QWidget host;
        QuestionStrip strip(&host);
        strip.show(StripPanel::Answer);
        QSignalSpy answered(&strip, &QuestionStrip::answered);
        auto* edit = control<QLineEdit>(host, QStringLiteral("edMenu5"));
        TestSupport::typeInto(edit, QStringLiteral("a1"));
        QCOMPARE(answered.size(), 0);
        // Both Enter keys count and the modifier does not matter: Return with Shift and Enter on
        // the keypad each report true, while the button below reports false.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        control<QPushButton>(host, QStringLiteral("btOk5"))->click();
        QCOMPARE(answered.size(), 3);
        // The three reports carry the same text, so confirming does not empty the field; that
        // takes the separate call to clearAnswer below.
        QCOMPARE(answered[0], (QVariantList{QStringLiteral("A1"), true}));
        QCOMPARE(answered[1], (QVariantList{QStringLiteral("A1"), true}));
        QCOMPARE(answered[2], (QVariantList{QStringLiteral("A1"), false}));
        strip.clearAnswer();
        QVERIFY(edit->text().isEmpty());
    }

    // The two values differ, 3 on the left and 12 on the right, so swapped arguments would show.
    // They are passed on as text, and one press gives one signal.
    void thePairIsToldLeftThenRight() {
        QWidget host;
        QuestionStrip strip(&host);
        QSignalSpy chosen(&strip, &QuestionStrip::pairChosen);
        control<QLineEdit>(host, QStringLiteral("edM81"))->setText(QStringLiteral("3"));
        control<QLineEdit>(host, QStringLiteral("edM82"))->setText(QStringLiteral("12"));
        control<QPushButton>(host, QStringLiteral("btOk8"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0], (QVariantList{QStringLiteral("3"), QStringLiteral("12")}));
    }

    void askButtonsAndTheKeyboard() {
        QWidget host;
        QuestionStrip strip(&host);
        auto* yes = control<QPushButton>(host, QStringLiteral("btOk3"));
        auto* no = control<QPushButton>(host, QStringLiteral("btClose3"));
        // With false, disableAsk turns both buttons off and enableAsk leaves them off. The pair of
        // calls with true ends with both on.
        strip.disableAsk(false);
        QVERIFY(!yes->isEnabled() && !no->isEnabled());
        strip.enableAsk(false);
        QVERIFY(!yes->isEnabled() && !no->isEnabled());
        strip.disableAsk(true);
        strip.enableAsk(true);
        QVERIFY(yes->isEnabled() && no->isEnabled());

        strip.hideAllBut(StripPanel::Ask);
        strip.show(StripPanel::Ask);
        host.show();
        host.activateWindow();
        // QApplication::focusWidget() is null until a window of the program is active, so the
        // focus checks below have to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        strip.focus(StripPanel::Ask, false);
        QCOMPARE(QApplication::focusWidget(), yes);
        // The focus sits on btOk3 in the Ask panel, so it is outside Answer but not outside Ask.
        QVERIFY(strip.holdsFocusOutside(StripPanel::Answer));
        QVERIFY(!strip.holdsFocusOutside(StripPanel::Ask));
        strip.hideAllBut(StripPanel::Answer);
        strip.show(StripPanel::Answer);
        // Ask is already hidden by now, so the focus has to move into the Answer panel, where it
        // lands on the edit field.
        strip.focus(StripPanel::Answer, true);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edMenu5"));
    }

    void theWorkAreaDrawsWhatItIsGiven() {
        QWidget host;
        WorkArea work(&host);
        QCOMPARE(work.width(), 345);
        QCOMPARE(work.height(), 377);
        QCOMPARE(work.box().parentWidget(), work.cover());
        QCOMPARE(work.cover()->objectName(), QStringLiteral("gbGraph"));
        // The callback fills this by reference and it is read right after draw returns, so draw
        // has to run the callback before returning and not put it off to a later paint.
        QSize given;
        work.draw([&given](TCanvas& canvas, int w, int h) {
            given = {w, h};
            canvas.Brush.Color = QColor(0, 200, 0);
            canvas.Rectangle(0, 0, w, h);
        });
        QCOMPARE(given, QSize(345, 377));
        QCOMPARE(TestSupport::pixel(work.box(), 300, 300), QColor(0, 200, 0));
        // The second drawing goes over the first without clearing it. The point 15, 15 lies in the
        // middle of the red square, clear of its outline, while 25, 25 is past it and keeps the
        // green of the first.
        work.drawWhole([](TCanvas& canvas, int, int) {
            canvas.Brush.Color = QColor(200, 0, 0);
            canvas.Rectangle(10, 10, 20, 20);
        });
        QCOMPARE(TestSupport::pixel(work.box(), 15, 15), QColor(200, 0, 0));
        QCOMPARE(TestSupport::pixel(work.box(), 25, 25), QColor(0, 200, 0));
    }

    void theWorkAreaAsksForItsPaintAndItsMenu() {
        QWidget host;
        WorkArea work(&host);
        QSignalSpy paints(&work, &WorkArea::paintRequested);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        work.box().repaint();
        // How many paints the window system asks for on showing is not fixed, so at least one is
        // all that can be required.
        QVERIFY(paints.size() >= 1);

        QCOMPARE(TestSupport::contextMenu(&work.box(), {10, 10}),
                 QStringList{}); // nothing to offer
        bool offer = false;
        QAction extra(QStringLiteral("Ещё"));
        // The callback runs afresh for each menu request, so a later change of offer takes effect
        // without another setMenu. A callback that adds nothing gives the same empty list as
        // having none.
        work.setMenu([&](QMenu& menu) {
            if (offer)
                menu.addAction(&extra);
        });
        QCOMPARE(TestSupport::contextMenu(&work.box(), {10, 10}), QStringList{});
        offer = true;
        QCOMPARE(TestSupport::contextMenu(&work.box(), {10, 10}),
                 QStringList{QStringLiteral("Ещё")});
    }
};

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestTrialPanels)
#include "tst_panels.moc"
