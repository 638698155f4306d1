/*
 * Checks the main window as a user meets it: a table fixes the place, class, caption and state of
 * its widgets, and separate tests drive navigation, typing, tab order, stacking and closing.
 * layout() reads widgets of different classes through captionOf() and itemsOf(), so a single body
 * serves the whole table. The tests work on a fresh FormFixture, whose f() gives access to the
 * widgets and whose recorder collects messages. The start-up test instead creates the form itself,
 * because it has to hook the message handler before construction.
 */
#include "TestSupport.h"

#include "app/TfmForm.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using TestSupport::FormFixture;

namespace {
// The button cast covers push buttons, radio buttons and check boxes alike. A class outside this
// list, such as the paint box or the grid, gives an empty string, and its rows carry an empty
// caption.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

// A widget that is not a combo box gives an empty list, which equals the default of the items
// column.
QStringList itemsOf(QWidget* w) {
    QStringList items;
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    return items;
}

// The bound is inclusive, so the list has 18 entries, from 55 to 18 * 55 = 990. The two exposure
// boxes start at its first and last entry.
QStringList exposures() {
    QStringList items;
    for (int ms = 55; ms <= 990; ms += 55)
        items << QString::number(ms);
    return items;
}
} // namespace

// The table test finds widgets by objectName while the others use the members of f(), so renaming
// an object breaks rows here even if the member stays.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void windowProperties() {
        FormFixture fx;
        // The comparison is exact, including the two blanks between "восприятия" and "человеком".
        QCOMPARE(fx.f().window.windowTitle(),
                 QStringLiteral("Эргономическое исследование восприятия  человеком зрительной "
                                "информации."));
        QCOMPARE(fx.f().window.objectName(), QStringLiteral("fmForm"));
        // pixelSize() gives -1 for a font set in points, so this also proves that the size is
        // fixed in pixels and the text does not grow with the screen's dpi.
        QCOMPARE(fx.f().window.font().pixelSize(), 13);
        QCOMPARE(fx.f().window.font().family(), QStringLiteral("Liberation Sans"));
        fx.show();
        // The client area holds the whole layout at its designed pixel size.
        QCOMPARE(fx.f().window.size(), QSize(TfmForm::kClientWidth, TfmForm::kClientHeight));
        // Only direct children are checked, because geometry() is relative to the parent and can
        // be compared with the window's own rectangle at this level alone.
        for (QWidget* child : fx.f().window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(fx.f().window.rect().contains(child->geometry()),
                     qPrintable(child->objectName()));
        // A default-constructed state supplies the expected matrix, so the test need not repeat
        // its start values.
        const ExperimentState fresh;
        QCOMPARE(fx.f().state.SubjectNo, 0);
        QCOMPARE(fx.f().state.ResultMatrix, fresh.ResultMatrix);
        QVERIFY(fx.f().state.Stimulus.empty());
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("items");

        // Most widgets start shown, enabled and without items, so the defaults keep a row short.
        // The first argument serves both as the row's title and as the objectName to look up.
        const auto row = [](const char* name, const char* cls, const char* parent, QRect r,
                            const QString& caption, bool shown = true, bool enabled = true,
                            const QStringList& items = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls)
                                << QString::fromLatin1(parent) << r << caption << shown << enabled
                                << items;
        };
        const char* GB = "QGroupBox";
        const char* BT = "QPushButton";
        const char* LB = "QLabel";
        const char* CB = "QComboBox";
        // Positions are relative to the parent named in the row, and captions include the blanks
        // around the titles.
        row("gbMenu1", GB, "fmForm", {8, 8, 257, 89}, " Форма эксперимента ");
        row("gbGraph", GB, "fmForm", {272, 8, 361, 401}, " Рабочая зона ");
        // It shares its top left corner with gbMenu1, so one of the two has to start hidden;
        // leftColumnNavigation() covers the swap.
        row("gbMenu2", GB, "fmForm", {8, 8, 257, 449}, " Параменры эксперимента ", false);
        // Six panels share this rectangle below the work area, and just gbMenu3 starts shown. A
        // second one shown by default would cover it or be covered.
        row("gbMenu4", GB, "fmForm", {272, 408, 361, 49}, "", false);
        row("gbMenu3", GB, "fmForm", {272, 408, 361, 49}, "");
        row("gbMenu5", GB, "fmForm", {272, 408, 361, 49}, "", false);
        row("gbMenu6", GB, "fmForm", {272, 408, 361, 49}, "", false);
        row("gbMenu7", GB, "fmForm", {272, 408, 361, 49}, "", false);
        row("gbMenu8", GB, "fmForm", {272, 408, 361, 49}, "", false);
        row("btOk1", BT, "gbMenu1", {32, 48, 89, 33}, "Далее");
        row("btClose1", BT, "gbMenu1", {136, 48, 89, 33}, "Выход");
        row("rbFoEx1", "QRadioButton", "gbMenu1", {8, 24, 145, 17}, "Индивидуальная");
        row("rbFoEx2", "QRadioButton", "gbMenu1", {152, 24, 89, 17}, "Групповая");
        row("pbGraph", "TPaintBox", "gbGraph", {8, 16, 345, 377}, "");
        // The grid has the same rectangle as the paint box and starts hidden, so the work area is
        // what shows first.
        row("sgTab", "TStringGrid", "gbGraph", {8, 16, 345, 377}, "", false);
        row("lbPaEx1", LB, "gbMenu2", {8, 24, 110, 16}, "Размер символа");
        row("lbPaEx5", LB, "gbMenu2", {8, 160, 106, 16}, "Экспозиция min");
        row("lbPaEx6", LB, "gbMenu2", {8, 184, 110, 16}, "Экспозиция max");
        row("lbPaEx7", LB, "gbMenu2", {8, 208, 130, 16}, "Количество опытов");
        row("lbPaEx8", LB, "gbMenu2", {8, 296, 110, 16}, "Набор символов");
        row("lbPaEx9", LB, "gbMenu2", {8, 320, 104, 16}, "Тип формуляра");
        row("lbPaEx10", LB, "gbMenu2", {8, 344, 107, 16}, "Число символов");
        row("lbPaEx11", LB, "gbMenu2", {8, 368, 147, 16}, "Доверит. вероятность");
        row("cbPaEx1", CB, "gbMenu2", {208, 24, 41, 24}, "3", true, true,
            {"1", "2", "3", "4", "5", "6", "7", "8"});
        // Both exposure boxes offer the same list; they differ in the start value, which is the
        // shortest time here and the longest in the next row.
        row("cbPaEx2", CB, "gbMenu2", {192, 160, 57, 24}, "55", true, true, exposures());
        row("cbPaEx3", CB, "gbMenu2", {192, 184, 57, 24}, "990", true, true, exposures());
        row("cbPaEx4", CB, "gbMenu2", {192, 208, 57, 24}, "5", true, true,
            {"2", "3", "4", "5", "6", "7", "8", "9", "10", "20"});
        row("cbPaEx5", CB, "gbMenu2", {128, 296, 121, 24}, "Цифры", true, true,
            {"Цифры", "Буквы", "Циф. и бук.", "Все символы"});
        row("cbPaEx6", CB, "gbMenu2", {128, 320, 121, 24}, "Матрица", true, true,
            {"Матрица", "Крест", "Строка", "Столбец"});
        // This box and cbPaEx8 start shown but disabled, hence the explicit true, false pair.
        row("cbPaEx7", CB, "gbMenu2", {208, 344, 41, 24}, "1", true, false,
            {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // The values are text with a decimal comma, so they are compared as strings and do not
        // depend on the locale.
        row("cbPaEx8", CB, "gbMenu2", {168, 368, 81, 24}, "0,9545", true, false,
            {"0,6827", "0,9000", "0,9545", "0,9900", "0,9973"});
        row("gbPaEx1", GB, "gbMenu2", {8, 48, 241, 105}, " Цвета ");
        row("gbPaEx2", GB, "gbMenu2", {8, 232, 241, 57}, " Количество окон ");
        row("btOk2", BT, "gbMenu2", {32, 408, 89, 33}, "Далее");
        row("btClose2", BT, "gbMenu2", {136, 408, 89, 33}, "Назад");
        row("lbPaEx2", LB, "gbPaEx1", {8, 24, 38, 16}, "Фона");
        row("lbPaEx3", LB, "gbPaEx1", {8, 48, 33, 16}, "Окна");
        row("lbPaEx4", LB, "gbPaEx1", {8, 72, 58, 16}, "Символа");
        row("btCv1", BT, "gbPaEx1", {80, 24, 153, 25}, "Настроить");
        row("btCv2", BT, "gbPaEx1", {80, 48, 153, 25}, "Настроить");
        row("btCv3", BT, "gbPaEx1", {80, 72, 153, 25}, "Настроить");
        row("ckbPaEx1", "QCheckBox", "gbPaEx2", {136, 16, 17, 17}, "");
        row("ckbPaEx2", "QCheckBox", "gbPaEx2", {216, 16, 17, 17}, "");
        row("ckbPaEx3", "QCheckBox", "gbPaEx2", {176, 24, 17, 17}, "");
        row("ckbPaEx4", "QCheckBox", "gbPaEx2", {136, 32, 17, 17}, "");
        row("ckbPaEx5", "QCheckBox", "gbPaEx2", {216, 32, 17, 17}, "");
        row("lbMenu3", LB, "gbMenu3", {8, 24, 111, 16}, "Провести опыт ?");
        // Both answers to the first question start disabled; startUpMessageComesBeforeTheWindow()
        // expects the same after the window is shown.
        row("btOk3", BT, "gbMenu3", {152, 16, 89, 25}, "Да", true, false);
        row("btClose3", BT, "gbMenu3", {256, 16, 89, 25}, "Нет", true, false);
        row("lbMenu4", LB, "gbMenu4", {8, 24, 121, 16}, "Другой человек ?");
        // Despite its prefix this is a push button, and the tab chain test expects it under this
        // name too.
        row("lbOk4", BT, "gbMenu4", {152, 16, 89, 25}, "Да");
        row("btClose4", BT, "gbMenu4", {256, 16, 89, 25}, "Нет");
        row("lbMenu5", LB, "gbMenu5", {8, 24, 128, 16}, "Введите увиденое");
        row("edMenu5", "QLineEdit", "gbMenu5", {144, 16, 97, 25}, "");
        row("btOk5", BT, "gbMenu5", {256, 16, 89, 25}, "Да");
        row("lbMenu6", LB, "gbMenu6", {8, 24, 127, 16}, "Показать график ?");
        row("btOk6", BT, "gbMenu6", {144, 16, 89, 25}, "Да");
        row("btClose6", BT, "gbMenu6", {248, 16, 89, 25}, "Нет");
        row("btOk7", BT, "gbMenu7", {136, 16, 89, 25}, "Да");
        row("Label1", LB, "gbMenu8", {16, 16, 119, 16}, "Сравнить людей :");
        row("Label2", LB, "gbMenu8", {192, 16, 8, 16}, "и");
        row("btOk8", BT, "gbMenu8", {256, 16, 89, 25}, "Да");
        // This box stands to the right of edM81 (208 against 152) yet comes before it in the tab
        // order, as tabOrderOfTheComparisonPanel() checks.
        row("edM82", "QLineEdit", "gbMenu8", {208, 16, 33, 25}, "");
        row("edM81", "QLineEdit", "gbMenu8", {152, 16, 33, 24}, "");
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        QFETCH(QStringList, items);
        FormFixture fx;
        auto* w = fx.f().window.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // The meta-object names the most derived class that has Q_OBJECT, so replacing a plain
        // QPushButton by such a subclass fails here.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(captionOf(w), caption);
        // isHidden() reads the widget's own flag, while isVisible() also depends on its ancestors
        // and on the window being on screen. So lbPaEx1 counts as shown although its panel gbMenu2
        // is hidden.
        QCOMPARE(!w->isHidden(), shown);
        QCOMPARE(w->isEnabled(), enabled);
        QCOMPARE(itemsOf(w), items);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->maxVisibleItems(), 4);
        }
    }

    void initialChoices() {
        FormFixture fx;
        QVERIFY(fx.f().rbFoEx1->isChecked());
        QVERIFY(!fx.f().rbFoEx2->isChecked());
        const QList<QCheckBox*> windows = {fx.f().ckbPaEx1, fx.f().ckbPaEx2, fx.f().ckbPaEx3,
                                           fx.f().ckbPaEx4, fx.f().ckbPaEx5};
        // The comparison makes the centre box the one that must be checked and the other four
        // unchecked, in a single pass.
        for (QCheckBox* box : windows)
            QCOMPARE(box->isChecked(), box == fx.f().ckbPaEx3);
        QCOMPARE(fx.f().cgCv1.Color, clWhite);
        QCOMPARE(fx.f().cgCv2.Color, clBlack);
        QCOMPARE(fx.f().cgCv3.Color, clWhite);
        // The exposure timer must be idle at the start; its interval equals the first entry of
        // exposures().
        QVERIFY(!fx.f().tmExp->Enabled());
        QCOMPARE(fx.f().tmExp->Interval(), 55);
        QCOMPARE(fx.f().sgTab->ColCount(), 2);
        QCOMPARE(fx.f().sgTab->RowCount(), 2);
        // Checking one radio button has to clear the other, which shows that the two exclude each
        // other.
        fx.f().rbFoEx2->click();
        QVERIFY(!fx.f().rbFoEx1->isChecked());
    }

    void leftColumnNavigation() {
        FormFixture fx;
        fx.show();
        // The window is on screen here, so isVisible() can be used to see which of the two left
        // panels has taken the place.
        QTest::mouseClick(fx.f().btOk1, Qt::LeftButton);
        QVERIFY(fx.f().gbMenu1->isHidden());
        QVERIFY(fx.f().gbMenu2->isVisible());
        QTest::mouseClick(fx.f().btClose2, Qt::LeftButton);
        QVERIFY(fx.f().gbMenu1->isVisible());
        QVERIFY(fx.f().gbMenu2->isHidden());
        // The radio buttons are read when needed, not on the way through.
        fx.f().rbFoEx2->click();
        QTest::mouseClick(fx.f().btOk1, Qt::LeftButton);
        QVERIFY(fx.f().rbFoEx2->isChecked());
        QTest::mouseClick(fx.f().btClose2, Qt::LeftButton);
        // btClose1 sits on gbMenu1, so the step back through btClose2 has to come first or the
        // button would be hidden.
        QTest::mouseClick(fx.f().btClose1, Qt::LeftButton);
        QVERIFY(!fx.f().window.isVisible());
        QVERIFY(fx.recorder.messages.size() == 1); // only the start-up message
    }

    void startUpMessageComesBeforeTheWindow() {
        TestSupport::MessageRecorder recorder;
        QList<bool> windowOnScreen;
        // Runs while the message is being reported and notes whether a top-level widget is visible
        // at that moment. Looking after Create() returns would be too late to tell the order.
        recorder.onMessage = [&](const QString&) {
            bool anyVisible = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                anyVisible |= w->isVisible();
            windowOnScreen << anyVisible;
        };
        WindowOptions options;
        // The handler must be in the options before Create(), since the message comes during
        // construction.
        options.seams.message = recorder.handler();
        auto form = TfmForm::Create(options);
        const FormView f(*form);
        QCOMPARE(recorder.messages,
                 QStringList{QStringLiteral("Перед проведением лабораторной работы ознакомтесь с "
                                            "методическими указаниями")});
        // One entry with the value false proves two things: the message came once, and no window
        // was on screen at that time.
        QCOMPARE(windowOnScreen, QList<bool>{false});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The count is taken again after the window is exposed, so a repeat of the message on
        // showing would be noticed.
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(f.gbMenu1->isVisible());
        QVERIFY(f.gbMenu3->isVisible());
        QVERIFY(!f.btOk3->isEnabled() && !f.btClose3->isEnabled());
    }

    void answerBoxTurnsTypedLettersIntoCapitals() {
        FormFixture fx;
        fx.f().gbMenu5->show();
        // Latin and Cyrillic letters are both turned into capitals, while the digit and "#" pass
        // unchanged.
        TestSupport::typeInto(fx.f().edMenu5, QStringLiteral("ab1йz#"));
        QCOMPARE(fx.f().edMenu5->text(), QStringLiteral("AB1ЙZ#"));
        // typeKeys() adds to the text already there: "qж" after "AB1ЙZ#" gives "AB1ЙZ#QЖ".
        TestSupport::typeKeys(fx.f().edMenu5, QStringLiteral("qж"));
        QCOMPARE(fx.f().edMenu5->text(), QStringLiteral("AB1ЙZ#QЖ"));
    }

    void tabOrderOfTheComparisonPanel() {
        FormFixture fx;
        // The two panels occupy the same rectangle, so the question shown at the start has to make
        // room for the comparison panel.
        fx.f().gbMenu3->hide();
        fx.f().gbMenu8->show();
        fx.show();
        fx.f().window.activateWindow();
        // Keyboard focus belongs to the active window; without this wait focusWidget() could still
        // be null below.
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        fx.f().btOk8->setFocus();
        QCOMPARE(QApplication::focusWidget(), fx.f().btOk8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fx.f().edM82);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fx.f().edM81);
    }

    void stripPanelsStackInCreationOrder() {
        FormFixture fx;
        // The list must follow the order in which the panels are created, because a later sibling
        // lies above an earlier one. Note that gbMenu4 comes before gbMenu3.
        const QList<QGroupBox*> bottomToTop = {fx.f().gbMenu4, fx.f().gbMenu3, fx.f().gbMenu5,
                                               fx.f().gbMenu6, fx.f().gbMenu7, fx.f().gbMenu8};
        for (QGroupBox* panel : bottomToTop)
            panel->show();
        // Inside a panel this is the point (10, 40). The labels there start at y 24 or 16 and are
        // 16 high, so they end above it, and the buttons start further right.
        const QPoint middle(272 + 10, 408 + 40); // a spot no child control covers
        // Goes from the top panel down: each one must be hit at the shared point, and hiding it
        // uncovers the next.
        for (qsizetype top = bottomToTop.size() - 1; top >= 0; --top) {
            QCOMPARE(fx.f().window.childAt(middle), bottomToTop[top]);
            bottomToTop[top]->hide();
        }
        // The grid lies above the paint box.
        fx.f().sgTab->show();
        // The point lies in the rectangle that the grid and the paint box share. childAt() returns
        // the deepest widget, which may be a part of the grid, so a descendant is accepted as
        // well.
        QWidget* hit = fx.f().gbGraph->childAt(20, 30);
        QVERIFY(hit == fx.f().sgTab || fx.f().sgTab->isAncestorOf(hit));
    }

    // Each panel puts its boxes onto the window as it is built: the window's
    // children keep the layout's order, and the tab chain runs across the
    // panels as the layout's tab orders give it, depth first.
    void childrenAndTabChainAsLaidOut() {
        FormFixture fx;
        QStringList children;
        // Qt returns direct children in their stored order. raise() and lower() move a widget
        // within that order, so a call during construction would show up here.
        for (QWidget* child : fx.f().window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            children << child->objectName();
        QCOMPARE(children, (QStringList{"gbMenu1", "gbGraph", "gbMenu2", "gbMenu4", "gbMenu3",
                                        "gbMenu5", "gbMenu6", "gbMenu7", "gbMenu8"}));
        QStringList chain;
        QWidget* w = fx.f().btOk1;
        // The focus chain is a ring that also holds panels, labels and inner parts of controls,
        // which the condition filters out. The test stands at the end because the walk starts on
        // the button where it must stop.
        do {
            if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && !w->objectName().isEmpty())
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != fx.f().btOk1);
        // Hidden and disabled controls stay in the chain, so sgTab and btOk3 are listed even
        // though the Tab key would skip them at the start.
        QCOMPARE(chain,
                 (QStringList{"btOk1",    "btClose1", "rbFoEx1",  "rbFoEx2", "sgTab",    "cbPaEx1",
                              "cbPaEx2",  "cbPaEx3",  "cbPaEx4",  "cbPaEx5", "cbPaEx6",  "cbPaEx7",
                              "cbPaEx8",  "btCv1",    "btCv2",    "btCv3",   "ckbPaEx1", "ckbPaEx2",
                              "ckbPaEx3", "ckbPaEx4", "ckbPaEx5", "btOk2",   "btClose2", "lbOk4",
                              "btClose4", "btOk3",    "btClose3", "edMenu5", "btOk5",    "btOk6",
                              "btClose6", "btOk7",    "btOk8",    "edM82",   "edM81"}));
    }

    void closingStopsAPendingExposure() {
        FormFixture fx;
        fx.show();
        int fired = 0;
        // Replaces the window's own timer action by a counter, so a late shot is counted and does
        // not start any drawing.
        fx.f().tmExp->OnTimer = [&] { ++fired; };
        fx.f().tmExp->setInterval(10);
        fx.f().tmExp->setEnabled(true);
        fx.f().window.close();
        QVERIFY(!fx.f().tmExp->Enabled());
        // A timer started later with twice the interval: once it has fired, the
        // exposure timer would have fired before it had it still been running.
        bool later = false;
        QTimer::singleShot(20, Qt::PreciseTimer, [&later] { later = true; });
        // The wait runs the event loop, which is what would deliver a shot of the exposure timer;
        // checking the counter without it would prove nothing.
        QTRY_VERIFY(later);
        QCOMPARE(fired, 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
