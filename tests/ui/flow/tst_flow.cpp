/*
 * Drives the experiment form from one flow state to the next and checks what the operator would
 * see: the strip panel on show, the enabled controls, the messages and the counters in the form's
 * state. The tests build their own form, and two helpers put it in the middle of a series or at
 * the results without running any trials. A test then overwrites the counters it cares about,
 * clicks a button or calls FinishSeries, and compares the outcome. The helpers empty the message
 * recorder last, so message checks see only what the step under test produced.
 */
#include "FlowDriver.h"
#include "TestSupport.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using TestSupport::FormFixture;

using TestSupport::strip;

namespace {

// Compared whole with the recorded message, so a change of wording in the form has to be made here
// too.
const QString kBadNumbers = QStringLiteral("Некорректные номера испытуемых.");
const QString kFirstSeriesDone = QStringLiteral("Первая серия завершена.");

// The form as a running series leaves it: parameter panel up and locked, the
// exposures 55..165 ms, N = 2, and one strip panel in use.
void enterRunningSeries(FormFixture& fx, bool group, FlowState state) {
    FormView& f = fx.f();
    (group ? f.rbFoEx2 : f.rbFoEx1)->setChecked(true);
    // Form and parameters have to be chosen before keepParameters, which is followed by the click
    // handler and the state change that build on them.
    f.cbPaEx3->setEditText(QStringLiteral("165"));
    f.cbPaEx4->setEditText(QStringLiteral("2"));
    // QVERIFY returns from the function it stands in, so this helper must be void; a failure ends
    // the helper, not the test that called it.
    QVERIFY(TestSupport::keepParameters(f));
    f.btOk1Click();
    // 1 stands for a series that ran to its end, 2 for one broken off. Tests that need 2 set it
    // after this helper, which would overwrite an earlier value.
    f.state.SeriesEnd = 1;
    EnterState(f, state);
    // Drops whatever the setup itself reported, so that a later check for an empty recorder speaks
    // of the tested step alone.
    fx.recorder.clear();
}

// The results of an ended experiment on show, as FinishSeries leaves them.
void enterResults(FormFixture& fx, bool group, int subjects) {
    enterRunningSeries(fx, group, FlowState::Answer);
    // Must precede FinishSeries, which picks the next state by this count: in the individual form
    // 1 leads to the second-series parameters and 2 to the results.
    fx.f().state.SubjectNo = subjects;
    FinishSeries(fx.f());
    // The individual form reports its comparison verdict while finishing; without this the later
    // checks for no messages would fail.
    fx.recorder.clear();
}

// The starting set from which the rows of returnToParameters subtract. btOk3 and btClose3 are left
// out because they belong to the Ready state and must not be enabled after a return.
QStringList allParameterControls() {
    return {"cbPaEx1",  "cbPaEx2", "cbPaEx3",  "cbPaEx4",  "cbPaEx5",  "cbPaEx6",
            "cbPaEx7",  "cbPaEx8", "ckbPaEx1", "ckbPaEx2", "ckbPaEx3", "ckbPaEx4",
            "ckbPaEx5", "btCv1",   "btCv2",    "btCv3",    "btOk2",    "btClose2"};
}

// Works on its own copy, so the caller's list stays whole and can serve several rows. A name that
// is not in the list is passed over.
QStringList without(QStringList names, const QStringList& removed) {
    for (const QString& name : removed)
        names.removeAll(name);
    return names;
}

} // namespace

// Qt Test calls the private slots as tests and runs a slot once per row of the slot with the same
// name plus "_data". A row must stream its values in the order of the addColumn calls.
class TestFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // The rows assume four subjects, as pairChoice sets up: 1 to 4 are accepted, while 0, -1, 5,
    // empty text and text that is no integer are refused.
    void pairChoice_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("3 and 1") << "3"
                                 << "1" << true;
        // A pair may name one subject twice; equal numbers are not an error.
        QTest::newRow("the same subject twice") << "1"
                                                << "1" << true;
        QTest::newRow("last and first") << "4"
                                        << "1" << true;
        QTest::newRow("first is 0") << "0"
                                    << "2" << false;
        QTest::newRow("second is -1") << "2"
                                      << "-1" << false;
        QTest::newRow("first above the count") << "5"
                                               << "2" << false;
        // 257 leaves 1 in its low eight bits, so a range check made after narrowing to a byte
        // would let it through.
        QTest::newRow("second is 257") << "1"
                                       << "257" << false;
        QTest::newRow("first empty") << ""
                                     << "2" << false;
        QTest::newRow("second empty") << "2"
                                      << "" << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("second no integer") << "2"
                                           << "x" << false;
    }
    void pairChoice() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        FormFixture fx;
        FormView& f = fx.f();
        // More than two subjects are needed, since only then does the click on btOk6 lead to the
        // pair choice in gbMenu8.
        enterResults(fx, true, 4);
        f.btOk6->click();
        QCOMPARE(strip(f), QStringList{"gbMenu8"});
        // 9 and 8 lie outside 1 to 4 and occur in no row, so the check can tell a stored pair from
        // an untouched one.
        f.state.CompareFirst = 9;
        f.state.CompareSecond = 8;
        TestSupport::typeInto(f.edM81, first);
        TestSupport::typeInto(f.edM82, second);
        f.btOk8->click();
        if (accepted) {
            QVERIFY(fx.recorder.messages.isEmpty());
            QCOMPARE(int(f.state.CompareFirst), first.toInt());
            QCOMPARE(int(f.state.CompareSecond), second.toInt());
            QCOMPARE(strip(f), QStringList{"gbMenu7"});
        } else {
            // A refusal gives one message and changes nothing else: the old pair, the panel and
            // the typed text all stay, so the operator can correct the entry.
            QCOMPARE(fx.recorder.messages, QStringList{kBadNumbers});
            QCOMPARE(int(f.state.CompareFirst), 9);
            QCOMPARE(int(f.state.CompareSecond), 8);
            QCOMPARE(strip(f), QStringList{"gbMenu8"});
            QCOMPARE(f.edM81->text(), first);
            QCOMPARE(f.edM82->text(), second);
        }
        // Holds for both outcomes: choosing a pair must not disturb the number of subjects.
        QCOMPARE(f.state.SubjectNo, 4);
    }

    // Return to the parameters: which controls come back, the message after
    // the first series, the subject count, and the strip.
    void returnToParameters_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<int>("seriesEnd");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("subjectNoAfter");
        const QStringList all = allParameterControls();
        // cbPaEx7 opens only for the row and column layouts, which add it back in their rows;
        // cbPaEx8 opens only for the second series.
        const QStringList parameters = without(all, {"cbPaEx7", "cbPaEx8"});
        // cbPaEx8 stays in this list, while the exposure and N fields set for the first series,
        // and btClose2, are closed.
        const QStringList secondSeries =
            without(all, {"cbPaEx7", "cbPaEx2", "cbPaEx3", "cbPaEx4", "btClose2"});
        // Only an individual experiment with one series ended goes on to a second: the message
        // appears and the count stays 1 instead of falling to 0.
        QTest::newRow("individual, first series ended")
            << false << 1 << 1 << "Матрица" << secondSeries << QStringList{kFirstSeriesDone} << 1;
        QTest::newRow("individual, first series ended, column layout")
            << false << 1 << 1 << "Столбец" << secondSeries + QStringList{"cbPaEx7"}
            << QStringList{kFirstSeriesDone} << 1;
        QTest::newRow("individual, first series ended, cross layout")
            << false << 1 << 1 << "Крест" << secondSeries << QStringList{kFirstSeriesDone} << 1;
        QTest::newRow("individual, first series broken off")
            << false << 0 << 2 << "Матрица" << parameters << QStringList{} << 0;
        // Breaking off the second series gives up the whole experiment, so the count falls from 1
        // to 0 and the first-series parameters open again.
        QTest::newRow("individual, second series broken off")
            << false << 1 << 2 << "Матрица" << parameters << QStringList{} << 0;
        QTest::newRow("individual, second series broken off, row layout")
            << false << 1 << 2 << "Строка" << parameters + QStringList{"cbPaEx7"} << QStringList{}
            << 0;
        QTest::newRow("group, first subject broken off")
            << true << 0 << 2 << "Матрица" << parameters << QStringList{} << 0;
        QTest::newRow("group, first subject broken off, column layout")
            << true << 0 << 2 << "Столбец" << parameters + QStringList{"cbPaEx7"} << QStringList{}
            << 0;
    }
    void returnToParameters() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(int, seriesEnd);
        QFETCH(QString, layout);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, messages);
        QFETCH(int, subjectNoAfter);
        FormFixture fx;
        FormView& f = fx.f();
        // Set before the helper runs, so that the layout is already in place when the parameters
        // are kept.
        f.cbPaEx6->setEditText(layout);
        enterRunningSeries(fx, group, FlowState::Answer);
        // These two values override what the helper left and decide which way FinishSeries goes.
        f.state.SubjectNo = subjectNo;
        f.state.SeriesEnd = std::int16_t(seriesEnd);
        FinishSeries(f);

        QCOMPARE(fx.recorder.messages, messages);
        QCOMPARE(f.state.SubjectNo, subjectNoAfter);
        // The expected state follows from the messages column: a row with the first-series message
        // ends in SecondSeriesParameters, a row with an empty list in Parameters.
        QCOMPARE(f.state.Flow,
                 messages.isEmpty() ? FlowState::Parameters : FlowState::SecondSeriesParameters);
        QStringList expected = enabled;
        // Both lists are sorted because the rows append cbPaEx7 at the end; only the set of names
        // matters, not its order.
        expected.sort();
        QStringList got = FlowDriver::enabledControls(f);
        got.sort();
        QCOMPARE(got, expected);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(!f.sgTab->isVisibleTo(&f.window));
        QVERIFY(f.gbMenu2->isVisibleTo(&f.window));
        // Texts the flow does not own stay as they were.
        QCOMPARE(f.cbPaEx6->currentText(), layout);
        QCOMPARE(f.cbPaEx8->currentText(), QStringLiteral("0,9545"));
    }

    // The return to the parameters draws the preview at once.
    void returnDrawsPreview() {
        // No events are processed between the click and the pixel reads, so the preview has to be
        // drawn by the click itself and not by a later repaint.
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        enterRunningSeries(fx, false, FlowState::Ready);
        TCanvas& canvas = f.pbGraph->Canvas();
        // Blackens the whole box first, so that anything drawn earlier cannot pass for the new
        // preview.
        canvas.Brush.Color = clBlack;
        canvas.Rectangle(0, 0, f.pbGraph->Width(), f.pbGraph->Height());
        // Set just before the click and different from black, so a pixel of this colour can only
        // come from the drawing under test.
        f.cgCv1.Color = QColor(0, 160, 0);
        f.btClose3->click();
        QCOMPARE(f.state.SeriesEnd, std::int16_t(2));
        // Inside the centre window, away from the "#".
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 100, 100), f.cgCv1.Color);
        // Near the corner the black must survive: the preview does not fill the whole box.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 5, 5), clBlack);
    }

    // For the individual form the count of 2 means two series ended, which is what leads to
    // results; a group reaches them with a single subject.
    void showResults_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<int>("messageCount");
        QTest::newRow("individual, second series ended") << false << 2 << 1;
        QTest::newRow("group, one subject") << true << 1 << 0;
        QTest::newRow("group, 100 subjects") << true << 100 << 0;
    }
    void showResults() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(int, messageCount);
        FormFixture fx;
        FormView& f = fx.f();
        enterRunningSeries(fx, group, FlowState::AnotherSubject);
        f.gbMenu3->show(); // every strip panel but the last is hidden
        f.gbMenu5->show();
        f.gbMenu7->show();
        f.state.SubjectNo = subjectNo;
        FinishSeries(f);
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QVERIFY(f.sgTab->isVisibleTo(&f.window));
        // The grid has one row more than the count, so 100 subjects give 101 rows.
        QCOMPARE(f.sgTab->RowCount(), subjectNo + 1);
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QCOMPARE(f.state.SubjectNo, subjectNo);
        // The list covers the parameter and Ready controls, not the question's own buttons: btOk6
        // is clicked in this same state by other tests.
        QVERIFY(FlowDriver::enabledControls(f).isEmpty());
        // Only the individual form's comparison verdict is told.
        QCOMPARE(fx.recorder.messages.size(), messageCount);
    }

    void anotherSubject() {
        FormFixture fx;
        FormView& f = fx.f();
        f.cbPaEx2->setEditText(QStringLiteral("110"));
        enterRunningSeries(fx, true, FlowState::AnotherSubject);
        // The step and trial number differ from the values expected after the click, so a missing
        // reset shows up; the rest are marks that must survive it.
        f.state.SubjectNo = 5;
        f.state.ExposureStep = 4;
        f.state.TrialNo = 1;
        f.state.SeriesEnd = 1;
        f.state.WindowCount = 1;
        f.state.WindowRects[1] = TRect{1, 2, 3, 4};
        f.state.ResultMatrix[4][2] = 0.5;
        // Copied after all marks are set and before the click, so the comparisons below cover
        // exactly what the click changed.
        const ExperimentState before = f.state;
        f.lbOk4->click();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(f.btOk3->isEnabled());
        QVERIFY(f.btClose3->isEnabled());
        // 110 in cbPaEx2 is twice the lowest exposure of 55, so the next subject starts at step 2
        // and not at the 4 set above.
        QCOMPARE(int(f.state.ExposureStep), 2);
        QCOMPARE(int(f.state.TrialNo), 0);
        QCOMPARE(f.state.SubjectNo, 5);
        QCOMPARE(f.state.SeriesEnd, before.SeriesEnd);
        QCOMPARE(f.state.WindowRects, before.WindowRects);
        QCOMPARE(f.state.ResultMatrix, before.ResultMatrix);
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        // The lists are not sorted here, so the order counts as well.
        QVERIFY(FlowDriver::enabledControls(f) == (QStringList{"btOk3", "btClose3"}));
        QVERIFY(fx.recorder.messages.isEmpty());
    }

    // Declining another subject ends the group and shows the results with the count unchanged.
    void noOtherSubject() {
        FormFixture fx;
        FormView& f = fx.f();
        enterRunningSeries(fx, true, FlowState::AnotherSubject);
        f.state.SubjectNo = 2;
        f.btClose4->click();
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QCOMPARE(f.state.SubjectNo, 2);
    }

    // "Да" to "Показать график ?": the graph's panel, the grid gone.
    void showGraph_data() {
        // The boundary lies between 2 and 3: one or two curves go straight to the graph, a larger
        // group must first choose a pair.
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<QString>("panel");
        QTest::newRow("individual") << false << 2 << "gbMenu7";
        QTest::newRow("group of one") << true << 1 << "gbMenu7";
        QTest::newRow("group of two") << true << 2 << "gbMenu7";
        QTest::newRow("group of three") << true << 3 << "gbMenu8";
        QTest::newRow("group of hundred") << true << 100 << "gbMenu8";
    }
    void showGraph() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(QString, panel);
        FormFixture fx;
        FormView& f = fx.f();
        enterResults(fx, group, subjectNo);
        f.btOk6->click();
        QCOMPARE(strip(f), QStringList{panel});
        QVERIFY(!f.sgTab->isVisibleTo(&f.window));
        QCOMPARE(f.state.SubjectNo, subjectNo);
        QCOMPARE(f.state.Flow, subjectNo > 2 ? FlowState::PairChoice : FlowState::Graph);
    }

    // Hiding the grid uncovers the paint box; the window system repaints it
    // and the paint handler draws the graph.
    void uncoveringRepaintsTheGraph() {
        FormFixture fx;
        FormView& f = fx.f();
        // A window that is not shown gets no paint events, so nothing could be counted.
        fx.show();
        enterResults(fx, false, 2);
        // Lets repaints left over from the setup run before counting starts; otherwise they would
        // be taken for the effect of the click.
        FlowDriver::settle();
        int paints = 0;
        const auto paint = f.pbGraph->OnPaint;
        // Counts the call and then passes it on to the form's own handler, so the graph is still
        // drawn for the pixel check.
        f.pbGraph->OnPaint = [&] {
            ++paints;
            paint();
        };
        f.btOk6->click();
        QCOMPARE(paints, 0); // the handler draws nothing itself
        FlowDriver::settle();
        QVERIFY(paints > 0);
        // The graph's white background, not the black of the blanked area.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 5, 5), clWhite);
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
    }

    void noGraph_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::newRow("individual") << false << 2;
        QTest::newRow("group of one") << true << 1;
        QTest::newRow("group of three") << true << 3;
    }
    // Declining the graph ends the experiment for both forms: the count returns to 0 and the
    // first-series parameters open.
    void noGraph() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        FormFixture fx;
        FormView& f = fx.f();
        enterResults(fx, group, subjectNo);
        f.btClose6->click();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(!f.sgTab->isVisibleTo(&f.window));
        QCOMPARE(f.state.SubjectNo, 0);
        QCOMPARE(f.state.Flow, FlowState::Parameters);
        // Never the second series, even after the individual form's two.
        QVERIFY(fx.recorder.messages.isEmpty());
        QVERIFY(f.cbPaEx2->isEnabled());
        QVERIFY(f.btClose2->isEnabled());
        // cbPaEx8 would be open if the form had gone to the second series instead.
        QVERIFY(!f.cbPaEx8->isEnabled());
        QVERIFY(!f.btOk3->isEnabled());
    }

    // "Да" of gbMenu7: back to the results question for a larger group,
    // back to the parameters otherwise.
    void leaveGraph_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<bool>("toResults");
        QTest::newRow("individual") << false << 2 << false;
        QTest::newRow("group of one") << true << 1 << false;
        QTest::newRow("group of two") << true << 2 << false;
        QTest::newRow("group of three") << true << 3 << true;
    }
    void leaveGraph() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(bool, toResults);
        FormFixture fx;
        FormView& f = fx.f();
        enterResults(fx, group, subjectNo);
        f.btOk6->click();
        // A larger group meets the pair choice first; 3 and 1 both lie within its three subjects,
        // so the entry is accepted and the graph follows.
        if (subjectNo > 2) {
            TestSupport::typeInto(f.edM81, QStringLiteral("3"));
            TestSupport::typeInto(f.edM82, QStringLiteral("1"));
            f.btOk8->click();
        }
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        f.btOk7->click();
        QVERIFY(!f.sgTab->isVisibleTo(&f.window));
        QVERIFY(fx.recorder.messages.isEmpty());
        if (toResults) {
            QCOMPARE(strip(f), QStringList{"gbMenu6"});
            QCOMPARE(f.state.SubjectNo, subjectNo);
            // A state apart from ResultsQuestion: the same question is asked, but the grid stays
            // hidden. The count is kept so that another pair can be chosen.
            QCOMPARE(f.state.Flow, FlowState::GraphResultsQuestion);
            QVERIFY(FlowDriver::enabledControls(f).isEmpty());
        } else {
            QCOMPARE(strip(f), QStringList{"gbMenu3"});
            QCOMPARE(f.state.SubjectNo, 0);
            QCOMPARE(f.state.Flow, FlowState::Parameters);
            QVERIFY(f.btClose2->isEnabled());
        }
    }
};

// Supplies main with an application object and runs the class. The moc file is included below
// because a Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
