// What assistive technology reads for each control of the main window.
#include "TestSupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

namespace {

// Qt owns the returned interface and ties it to the widget, so callers neither delete it nor keep
// it beyond the life of the form.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The labels that name a control: its buddy label, then its titled panel.
QStringList labelsOf(QWidget* widget) {
    QStringList names;
    // The match flag limits the result to objects that act as a label for this widget. Their order
    // is kept, because labelsNameTheirControls() expects the buddy label first.
    for (const auto& [other, relation] : accessible(widget)->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

// What a screen reader announces for a control: its name, or for a combo box
// (whose name is its text on this platform) the label that names it.
QString spokenName(QWidget* widget) {
    // A combo box with several labels gets them joined by blanks, and one with no label gets an
    // empty string, which the naming test below rejects.
    if (qobject_cast<QComboBox*>(widget))
        return labelsOf(widget).join(u' ');
    return accessible(widget)->text(QAccessible::Name);
}

// Every control of the window that can take the keyboard focus on its own
// (the combo boxes' drop-down lists are windows of their own).
QList<QWidget*> focusableControls(QWidget* form) {
    QList<QWidget*> controls;
    // The search is recursive and does not look at visibility, so controls on hidden panels count
    // too. The focus proxy test drops the line edit inside an editable combo box, since it hands
    // its focus to the combo box that is already listed.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->window() == form && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            controls << w;
    return controls;
}

} // namespace

// Each test function builds its own FormFixture, so text typed or panels changed in one test
// cannot reach another.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the environment is pinned before the first
    // form exists.
    void initTestCase() { TestSupport::pinEnvironment(); }

    void everyFocusableControlIsNamedWithinItsPanel() {
        TestSupport::FormFixture fx;
        // The exact count keeps the loop below honest: if the filter lost controls, the loop would
        // still pass on the few that were left. Adding a focusable control to the window means
        // changing this number.
        const QList<QWidget*> controls = focusableControls(fx.form.get());
        // 2 buttons and 2 radio buttons, the grid, 8 combo boxes, 3 colour
        // buttons, 5 check boxes, 2 + 9 buttons and 3 edit boxes.
        QCOMPARE(controls.size(), 35);
        // Keys have the form "gbMenu5/Введите увиденое". Because the parent's name is part of the
        // key, the same spoken name may occur again on another panel.
        QSet<QString> seen;
        for (QWidget* w : controls) {
            const QString name = spokenName(w);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(w->objectName() + " has no name"));
            // Within one panel no two controls may sound alike.
            const QString key = w->parentWidget()->objectName() + u'/' + name;
            QVERIFY2(!seen.contains(key), qPrintable(w->objectName() + " repeats " + key));
            seen.insert(key);
        }
    }

    // Qt Test calls this first and then runs namedControls() once for each row. The expected text
    // must match the window's letter for letter.
    void namedControls_data() {
        // Qt Test stores the string literals of the rows as QString, decoded from UTF-8, so both
        // columns have to be declared as QString.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("upper left") << "ckbPaEx1"
                                    << "Окно вверху слева";
        QTest::newRow("upper right") << "ckbPaEx2"
                                     << "Окно вверху справа";
        QTest::newRow("centre") << "ckbPaEx3"
                                << "Окно в центре";
        QTest::newRow("lower left") << "ckbPaEx4"
                                    << "Окно внизу слева";
        QTest::newRow("lower right") << "ckbPaEx5"
                                     << "Окно внизу справа";
        QTest::newRow("work area") << "pbGraph"
                                   << "Изображение рабочей зоны";
        QTest::newRow("table") << "sgTab"
                               << "Таблица результатов";
        QTest::newRow("answer") << "edMenu5"
                                << "Введите увиденое";
        // The two number boxes share one panel, so a name that only repeated the panel's text
        // would make them sound alike and fail the uniqueness test above.
        QTest::newRow("first subject") << "edM81"
                                       << "Сравнить людей: первый номер";
        QTest::newRow("second subject") << "edM82"
                                        << "Сравнить людей: второй номер";
        // The three colour buttons carry the same caption, "Настроить", so the name has to add
        // which colour each one sets.
        QTest::newRow("background colour") << "btCv1"
                                           << "Настроить цвет фона";
        QTest::newRow("window colour") << "btCv2"
                                       << "Настроить цвет окна";
        QTest::newRow("symbol colour") << "btCv3"
                                       << "Настроить цвет символа";
        // Panel titles are laid out with a blank at each end, as in " Форма эксперимента ", but
        // the name is expected without them.
        QTest::newRow("form panel") << "gbMenu1"
                                    << "Форма эксперимента";
        QTest::newRow("work area panel") << "gbGraph"
                                         << "Рабочая зона";
        QTest::newRow("parameter panel") << "gbMenu2"
                                         << "Параменры эксперимента";
        QTest::newRow("colours") << "gbPaEx1"
                                 << "Цвета";
        QTest::newRow("windows") << "gbPaEx2"
                                 << "Количество окон";
        // The strip panels gbMenu3 to gbMenu8 have empty titles, so the names expected here cannot
        // come from the title.
        QTest::newRow("trial question") << "gbMenu3"
                                        << "Провести опыт ?";
        QTest::newRow("another subject") << "gbMenu4"
                                         << "Другой человек ?";
        QTest::newRow("answer panel") << "gbMenu5"
                                      << "Введите увиденое";
        QTest::newRow("graph question") << "gbMenu6"
                                        << "Показать график ?";
        QTest::newRow("graph panel") << "gbMenu7"
                                     << "График";
        QTest::newRow("pair panel") << "gbMenu8"
                                    << "Сравнить людей :";
        QTest::newRow("caption names a button") << "btClose1"
                                                << "Выход";
        QTest::newRow("caption names a radio") << "rbFoEx2"
                                               << "Групповая";
    }
    void namedControls() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        TestSupport::FormFixture fx;
        auto* widget = fx.form->findChild<QWidget*>(control);
        QVERIFY(widget);
        // The name is read directly and not through spokenName(), which is right because no row
        // holds a combo box.
        QCOMPARE(accessible(widget)->text(QAccessible::Name), name);
    }

    // Label numbers do not follow control numbers: cbPaEx2 belongs to lbPaEx5, because lbPaEx2 to
    // lbPaEx4 caption the colour buttons. Pair them by position on the panel, not by suffix.
    void labelsNameTheirControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("label");
        QTest::newRow("size") << "cbPaEx1"
                              << "lbPaEx1";
        QTest::newRow("min") << "cbPaEx2"
                             << "lbPaEx5";
        QTest::newRow("max") << "cbPaEx3"
                             << "lbPaEx6";
        QTest::newRow("trials") << "cbPaEx4"
                                << "lbPaEx7";
        QTest::newRow("set") << "cbPaEx5"
                             << "lbPaEx8";
        QTest::newRow("layout") << "cbPaEx6"
                                << "lbPaEx9";
        QTest::newRow("count") << "cbPaEx7"
                               << "lbPaEx10";
        QTest::newRow("confidence") << "cbPaEx8"
                                    << "lbPaEx11";
        QTest::newRow("answer") << "edMenu5"
                                << "lbMenu5";
        QTest::newRow("first subject") << "edM81"
                                       << "Label1";
        QTest::newRow("second subject") << "edM82"
                                        << "Label2";
    }
    void labelsNameTheirControls() {
        QFETCH(QString, control);
        QFETCH(QString, label);
        TestSupport::FormFixture fx;
        auto* widget = fx.form->findChild<QWidget*>(control);
        auto* lb = fx.form->findChild<QLabel*>(label);
        // Both pointers are dereferenced below, so a misspelt name in a row has to end the test
        // here.
        QVERIFY(widget && lb);
        QCOMPARE(lb->buddy(), widget);
        const QStringList labels = labelsOf(widget);
        QVERIFY(!labels.isEmpty());
        // Just the first entry is compared, since the titled panel may follow the buddy label in
        // the list.
        QCOMPARE(labels.first(), lb->text());
        // And the other way round: the label says what it labels.
        const auto labelled = accessible(lb)->relations(QAccessible::Labelled);
        // Exactly one target is required, which also makes first() valid on the next line. Each
        // entry is a pair whose first half is the interface of the labelled control.
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), widget);
        // The line edit inside a combo box is an accessible object of its own and can receive the
        // focus events, so it must carry the label's text as well.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QCOMPARE(accessible(combo->lineEdit())->text(QAccessible::Name), lb->text());
            // The combo box itself still reads out its value.
            QCOMPARE(accessible(combo)->text(QAccessible::Value), combo->currentText());
        }
    }

    void namesStayWhenTheTextChanges() {
        TestSupport::FormFixture fx;
        // The box starts at "5", so typing "7" is a real change: the value must follow it while
        // the label stays.
        TestSupport::typeInto(fx.f().cbPaEx4, QStringLiteral("7"));
        TestSupport::typeInto(fx.f().edMenu5, QStringLiteral("12"));
        // value(0) yields an empty string when there is no label, so a lost label shows up as a
        // failed comparison and not as an out-of-range access.
        QCOMPARE(labelsOf(fx.f().cbPaEx4).value(0), QStringLiteral("Количество опытов"));
        QCOMPARE(accessible(fx.f().cbPaEx4)->text(QAccessible::Value), QStringLiteral("7"));
        QCOMPARE(accessible(fx.f().edMenu5)->text(QAccessible::Name),
                 QStringLiteral("Введите увиденое"));
        QCOMPARE(accessible(fx.f().edMenu5)->text(QAccessible::Value), QStringLiteral("12"));
    }
};

// The macro creates a QApplication, which widgets need, and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
