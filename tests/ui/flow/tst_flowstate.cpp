// EnterState against the state table: for each state, the panels in use, the
// controls that take input and where the keyboard goes, each on a new window.

#include "FlowDriver.h"
#include "TestSupport.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

using TestSupport::FormFixture;

namespace {

// Takes the list by value, so the shared lists of the table are not altered.
QStringList without(QStringList names, const QStringList& removed) {
    for (const QString& name : removed)
        names.removeAll(name);
    return names;
}

// Gives an empty string when no widget of the application has the focus, so a comparison with a
// control's name fails cleanly instead of reading a null pointer.
QString focusName() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

} // namespace

// The starting state is part of each row because the result can depend on it: Ready takes the
// keyboard to btOk3 after an answer, but has no fixed target when a series has just started.
class TestFlowState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void enterState_data() {
        QTest::addColumn<FlowState>("state");
        QTest::addColumn<QString>("layout");
        // The state before and the control that holds the keyboard there.
        QTest::addColumn<FlowState>("before");
        QTest::addColumn<QString>("focusBefore");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("enabled");
        // Empty: the table leaves the keyboard to the toolkit.
        QTest::addColumn<QString>("focus");

        // The first-series set for layouts without cbPaEx7. Rows for the row and column layouts
        // add that name, and cbPaEx8 is absent because it belongs to the second series.
        const QStringList parameters = {"cbPaEx1",  "cbPaEx2",  "cbPaEx3",  "cbPaEx4",
                                        "cbPaEx5",  "cbPaEx6",  "ckbPaEx1", "ckbPaEx2",
                                        "ckbPaEx3", "ckbPaEx4", "ckbPaEx5", "btCv1",
                                        "btCv2",    "btCv3",    "btOk2",    "btClose2"};
        // Derived from the list above: the three fields fixed by the first series and btClose2 go,
        // cbPaEx8 comes in.
        const QStringList secondSeries =
            without(parameters, {"cbPaEx2", "cbPaEx3", "cbPaEx4", "btClose2"}) +
            QStringList{"cbPaEx8"};
        const QStringList none;
        const QStringList parameterPanel = {"gbMenu2", "gbMenu3"};

        // The parameter controls count as enabled here although gbMenu2 is not on show, so the
        // enabled column speaks of input state and not of visibility.
        QTest::newRow("Form choice")
            << FlowState::FormChoice << "Матрица" << FlowState::Parameters << "btClose2"
            << QStringList{"gbMenu1", "gbMenu3"} << parameters << "";
        QTest::newRow("Form choice, row layout")
            << FlowState::FormChoice << "Строка" << FlowState::Parameters << "btClose2"
            << QStringList{"gbMenu1", "gbMenu3"} << parameters + QStringList{"cbPaEx7"} << "";
        QTest::newRow("Parameters") << FlowState::Parameters << "Матрица" << FlowState::FormChoice
                                    << "btOk1" << parameterPanel << parameters << "";
        QTest::newRow("Parameters, cross layout")
            << FlowState::Parameters << "Крест" << FlowState::Ready << "btClose3" << parameterPanel
            << parameters << "";
        QTest::newRow("Parameters, row layout")
            << FlowState::Parameters << "Строка" << FlowState::Ready << "btClose3" << parameterPanel
            << parameters + QStringList{"cbPaEx7"} << "";
        QTest::newRow("Parameters, column layout")
            << FlowState::Parameters << "Столбец" << FlowState::ResultsQuestion << "btOk6"
            << parameterPanel << parameters + QStringList{"cbPaEx7"} << "";
        QTest::newRow("Second-series parameters")
            << FlowState::SecondSeriesParameters << "Матрица" << FlowState::Answer << "edMenu5"
            << parameterPanel << secondSeries << "";
        QTest::newRow("Second-series parameters, cross layout")
            << FlowState::SecondSeriesParameters << "Крест" << FlowState::Answer << "edMenu5"
            << parameterPanel << secondSeries << "";
        QTest::newRow("Second-series parameters, column layout")
            << FlowState::SecondSeriesParameters << "Столбец" << FlowState::Answer << "edMenu5"
            << parameterPanel << secondSeries + QStringList{"cbPaEx7"} << "";
        // Same state as the next row, but reached from the answer field, whose panel goes away;
        // the keyboard must land on btOk3 so that the next trial can be started from it.
        QTest::newRow("Ready, after an answer")
            << FlowState::Ready << "Матрица" << FlowState::Answer << "edMenu5" << parameterPanel
            << QStringList{"btOk3", "btClose3"} << "btOk3";
        QTest::newRow("Ready, a series started")
            << FlowState::Ready << "Столбец" << FlowState::Parameters << "btOk2" << parameterPanel
            << QStringList{"btOk3", "btClose3"} << "";
        // While the stimulus is up the panels stay as in Ready, but none of the listed controls
        // takes input.
        QTest::newRow("Exposure") << FlowState::Exposure << "Строка" << FlowState::Ready << "btOk3"
                                  << parameterPanel << none << "";
        QTest::newRow("Answer") << FlowState::Answer << "Матрица" << FlowState::Ready << "btOk3"
                                << QStringList{"gbMenu2", "gbMenu5"} << none << "edMenu5";
        // Together with the row above this shows that edMenu5 gets the keyboard whichever Ready
        // button held it.
        QTest::newRow("Answer, keyboard elsewhere")
            << FlowState::Answer << "Строка" << FlowState::Ready << "btClose3"
            << QStringList{"gbMenu2", "gbMenu5"} << none << "edMenu5";
        QTest::newRow("Another subject")
            << FlowState::AnotherSubject << "Матрица" << FlowState::Answer << "edMenu5"
            << QStringList{"gbMenu2", "gbMenu4"} << none << "lbOk4";
        QTest::newRow("Results question")
            << FlowState::ResultsQuestion << "Матрица" << FlowState::Answer << "edMenu5"
            << QStringList{"gbMenu2", "gbMenu6", "sgTab"} << none << "sgTab";
        QTest::newRow("Results question after another subject")
            << FlowState::ResultsQuestion << "Матрица" << FlowState::AnotherSubject << "btClose4"
            << QStringList{"gbMenu2", "gbMenu6", "sgTab"} << none << "sgTab";
        // Differs from the plain results question in the missing sgTab: the grid would cover the
        // graph.
        QTest::newRow("Results question, the graph left on show")
            << FlowState::GraphResultsQuestion << "Матрица" << FlowState::Graph << "btOk7"
            << QStringList{"gbMenu2", "gbMenu6"} << none << "";
        QTest::newRow("Graph") << FlowState::Graph << "Матрица" << FlowState::ResultsQuestion
                               << "btOk6" << QStringList{"gbMenu2", "gbMenu7"} << none << "btOk7";
        // The graph can be entered from the results question or from the pair choice, and the
        // outcome must be the same for both.
        QTest::newRow("Graph of a pair")
            << FlowState::Graph << "Матрица" << FlowState::PairChoice << "edM81"
            << QStringList{"gbMenu2", "gbMenu7"} << none << "btOk7";
        QTest::newRow("Pair choice")
            << FlowState::PairChoice << "Матрица" << FlowState::GraphResultsQuestion << "btOk6"
            << QStringList{"gbMenu2", "gbMenu8"} << none << "btOk8";
    }
    void enterState() {
        QFETCH(FlowState, state);
        QFETCH(QString, layout);
        QFETCH(FlowState, before);
        QFETCH(QString, focusBefore);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, enabled);
        QFETCH(QString, focus);

        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        // Keyboard focus is given only within an active window, so without this wait the focus
        // checks would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        // The layout must be set before the first EnterState, since it decides whether cbPaEx7 is
        // open in either state.
        f.cbPaEx6->setEditText(layout);
        EnterState(f, before);
        QWidget* holder = f.window.findChild<QWidget*>(focusBefore);
        // Stops the row on a misspelt control name before the pointer is used.
        QVERIFY(holder);
        holder->setFocus();
        // A hidden or disabled widget does not take the focus, so this proves that the starting
        // state really let the named control hold it.
        QCOMPARE(focusName(), focusBefore);

        EnterState(f, state);

        QCOMPARE(f.state.Flow, state);
        // Compared without sorting, so a row must list its panels in the order visiblePanels gives
        // them, such as gbMenu2, gbMenu6, sgTab.
        QCOMPARE(FlowDriver::visiblePanels(f), visible);
        QStringList got = FlowDriver::enabledControls(f);
        // Sorted on both sides, because rows are put together from shared lists with names
        // appended at the end.
        got.sort();
        enabled.sort();
        QCOMPARE(got, enabled);
        // Rows with an empty name make no claim about the keyboard, so where it ends up is not
        // checked for them.
        if (!focus.isEmpty())
            QCOMPARE(focusName(), focus);
        // Entering a state may open or close the layout field but must not rewrite its text.
        QCOMPARE(f.cbPaEx6->currentText(), layout);
    }

    // A state entered again keeps the keyboard where the operator put it.
    void reenteringKeepsTheKeyboard() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        EnterState(f, FlowState::Ready);
        // btClose3 is chosen because Ready, when it moves the keyboard, sends it to btOk3; a
        // second entry that moved it again would be noticed.
        f.btClose3->setFocus();
        EnterState(f, FlowState::Ready);
        QCOMPARE(focusName(), QStringLiteral("btClose3"));
    }
};

// The generated moc file is included after this because the Q_OBJECT class is declared in the
// source file itself.
QTEST_MAIN(TestFlowState)
#include "tst_flowstate.moc"
