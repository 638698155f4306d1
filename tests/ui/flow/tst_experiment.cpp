// Whole experiments through the real window, answered from the stimuli it
// shows, so that every share in the results is known in advance.

#include "FlowDriver.h"
#include "TestSupport.h"

#include "app/TfmForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>

using FlowDriver::Confirm;
using FlowDriver::Parameters;
using FlowDriver::pattern;
using TestSupport::exact;
using TestSupport::FormFixture;

using TestSupport::share;

using TestSupport::strip;

namespace {

const QString kSubjectDone = QStringLiteral("Испытание человека завершено.");
const QString kFirstSeriesDone = QStringLiteral("Первая серия завершена.");
const QString kBadNumbers = QStringLiteral("Некорректные номера испытуемых.");
// Compared as a whole with the message told. The two spaces after "изменениям" are part of the
// expected text, so tidying them here would make the tests fail.
const QString kSeriesDiffer =
    QStringLiteral("Изменение исследовавшихся в работе параметров предъявления информации "
                   "(в I и во II сериях) привило к существенным изменениям  "
                   "вероятности правильного опознания информации. "
                   "Кривые не принадлежат к одной генеральной совокупности.");
// Differs from the text above only in where "не" stands, so a check for a part of the sentence
// could take one verdict for the other.
const QString kSeriesSame =
    QStringLiteral("Изменение исследовавшихся в работе параметров предъявления информации "
                   "(в I и во II сериях) не привило к существенным изменениям  "
                   "вероятности правильного опознания информации. "
                   "Кривые принадлежат к одной генеральной совокупности.");

// The table as rows of cell texts, headers included.

// With the design size 345 x 377: where the graph puts exposure step s and
// share P, and the black legend circle of the first of two curves.
QPoint graphPoint(int step, double p) {
    // A step is 1/24 of the width, 14.375 pixels. Step 1 gives 28.75, rounded to 29, so x is 39;
    // step 3 gives exactly 57.5, which lrint takes to the even 58, so x is 68.
    const int x = int(std::lrint((step + 1) * 345.0 / 24)) + 10;
    // y grows downwards, so a higher share lies higher up. P = 0 is at 330, P = 0.4 at 330 - 94 =
    // 236 and P = 1 at 330 - 236 = 94.
    const int y = 330 - int(std::lrint(p * (5 * 377.0 / 8)));
    return {x, y};
}
// Black here means that two curves are drawn; with one curve or with empty axes the point is
// white.
const QPoint kFirstLegend{315, 20};

// Both points are needed: the first tells the preview from a blank area, which is black there too,
// and the second tells it from the graph, whose corner is white. A stimulus shown in the centre
// window passes as well, so this check cannot tell the two apart.
bool isPreview(FormView& f) {
    // The centre window in the background colour on black, away from the "#".
    return TestSupport::pixel(*f.pbGraph, 100, 100) == f.cgCv1.Color &&
           TestSupport::pixel(*f.pbGraph, 5, 5) == clBlack;
}

// True for the empty axes of the pair choice too, so tests that need curves also look at the
// legend or at points of a curve.
bool isGraph(FormView& f) {
    return TestSupport::pixel(*f.pbGraph, 5, 5) == clWhite;
}

} // namespace

// The tests drive a real window, built anew by each of them through FormFixture. The functions
// ending in _data supply rows for the test of the same name, which Qt Test runs once for each row.
class TestExperiment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // Two series, the presentation changed between them; the table, the
    // verdict, the graph, back to the parameters.
    void individualTwoSeries() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        // Drops whatever was told up to here, so the lists compared below hold only messages of
        // the experiment.
        fx.recorder.clear();
        Parameters p;
        p.maxExposure = QStringLiteral("165"); // steps 1..3
        p.trials = QStringLiteral("5");
        FlowDriver::startExperiment(f, p);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        // The numbers are right answers at each step out of five trials: 2, 5 and 0 give the
        // shares 0.4, 1 and 0 checked below. 165 ms is three steps of 55 ms, hence three numbers.
        FlowDriver::runSubject(f, pattern({2, 5, 0}, 5), Confirm::Enter);

        // Second-series parameters.
        QCOMPARE(fx.recorder.messages, QStringList{kFirstSeriesDone});
        QCOMPARE(f.state.SubjectNo, 1);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        // No trial can be asked for until the second series' parameters are accepted; the button
        // is enabled again after startSeries.
        QVERIFY(!f.btOk3->isEnabled());
        // The exposures and the number of trials are locked between the series, so both rows of
        // the table share the same columns.
        QVERIFY(!f.cbPaEx2->isEnabled() && !f.cbPaEx3->isEnabled() && !f.cbPaEx4->isEnabled());
        QVERIFY(!f.btClose2->isEnabled());
        QVERIFY(f.cbPaEx8->isEnabled());
        QVERIFY(isPreview(f));
        // Taken before series II, so that the comparisons after it show whether the first row was
        // left alone.
        const auto row0 = f.state.ResultMatrix[0];
        QCOMPARE(exact(row0[1]), QStringLiteral("0.4"));
        QCOMPARE(exact(row0[2]), QStringLiteral("1"));
        QCOMPARE(exact(row0[3]), QStringLiteral("0"));

        // The presentation changes; exposures and N stay.
        fx.recorder.clear();
        p.layout = QStringLiteral("Строка");
        p.symbolCount = QStringLiteral("3");
        p.symbolSet = QStringLiteral("Буквы");
        // Picked directly, at the one point where this control is enabled: between the two series.
        FlowDriver::pick(f.cbPaEx8, QStringLiteral("0,9973"));
        FlowDriver::startSeries(f, p);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(f.btOk3->isEnabled());
        QCOMPARE(f.state.ResultMatrix[0], row0);
        QStringList stateAtVerdict;
        // Runs while the message is being told, so it captures the window as the operator sees it
        // behind the verdict. Checking afterwards could not show that the table came first.
        fx.recorder.onMessage = [&](const QString&) {
            stateAtVerdict = strip(f);
            if (f.sgTab->isVisibleTo(&f.window))
                stateAtVerdict << QStringLiteral("sgTab");
        };
        FlowDriver::runSubject(f, pattern({5, 3, 1}, 5), Confirm::Enter);
        QCOMPARE(f.state.Stimulus.length(), std::size_t(3));

        // Results question: the table, then the verdict over it.
        QCOMPARE(f.state.ResultMatrix[0], row0);
        QCOMPARE(fx.recorder.messages, QStringList{kSeriesDiffer});
        QCOMPARE(stateAtVerdict, (QStringList{"gbMenu6", "sgTab"}));
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QCOMPARE(TestSupport::gridTexts(f),
                 (QList<QStringList>{{"N\\P(t)", "P(55)", "P(110)", "P(165)"},
                                     {"1", "0,4", "1", "0"},
                                     {"2", "1", "0,6", "0,2"}}));
        QVERIFY(f.sgTab->isVisible());

        // Graph: both series with the legend.
        f.btOk6->click();
        // The graph is drawn when the area is painted, so the event loop has to run before its
        // pixels are read.
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QVERIFY(!f.sgTab->isVisible());
        QVERIFY(isGraph(f));
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clBlack);
        for (const auto& [step, right] : {std::pair{1, 2}, {2, 5}, {3, 0}}) {
            const QPoint at = graphPoint(step, share(right, 5));
            QCOMPARE(TestSupport::pixel(*f.pbGraph, at.x(), at.y()), clBlack);
        }

        // Back to the parameters with everything the operator may change.
        f.btOk7->click();
        QCOMPARE(f.state.SubjectNo, 0);
        QCOMPARE(f.state.Flow, FlowState::Parameters);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(f.cbPaEx2->isEnabled() && f.cbPaEx3->isEnabled() && f.cbPaEx4->isEnabled());
        QVERIFY(f.btClose2->isEnabled());
        // This control goes with the row and column layouts, so it stays enabled as long as the
        // layout chosen for series II does.
        QVERIFY(f.cbPaEx7->isEnabled()); // the layout is still "Строка"
        QVERIFY(!f.cbPaEx8->isEnabled());
        QVERIFY(isPreview(f));
        FlowDriver::settle();
        // Checked again after the event loop has run, because a paint still pending from the graph
        // could otherwise draw over the preview.
        QVERIFY(isPreview(f));
        QCOMPARE(fx.recorder.messages, QStringList{kSeriesDiffer});

        // The next experiment starts afresh.
        FlowDriver::startSeries(f, p);
        // The matrix is compared with that of a fresh state: starting the series has to clear the
        // rows of the experiment before.
        QCOMPARE(f.state.ResultMatrix, ExperimentState().ResultMatrix);
    }

    // Two series answered alike are found to belong to one population.
    void individualSameSeries() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        Parameters p;
        // Equal limits leave a single step, 990 / 55 = 18, and so a table with one share in each
        // row: 3 of 4 is 0.75.
        p.minExposure = p.maxExposure = QStringLiteral("990");
        p.trials = QStringLiteral("4");
        FlowDriver::startExperiment(f, p);
        FlowDriver::runSubject(f, pattern({3}, 4));
        FlowDriver::startSeries(f, p);
        FlowDriver::runSubject(f, pattern({3}, 4));
        // The end of the first series is told here without Confirm::Enter being asked for, unlike
        // the end of a group's subject, which is told on the key path only.
        QCOMPARE(fx.recorder.messages, (QStringList{kFirstSeriesDone, kSeriesSame}));
        QCOMPARE(TestSupport::gridTexts(f),
                 (QList<QStringList>{{"N\\P(t)", "P(990)"}, {"1", "0,75"}, {"2", "0,75"}}));
        // Declining the graph ends the experiment just as leaving the graph does: the subjects are
        // reset and the parameters come back.
        f.btClose6->click();
        QCOMPARE(f.state.SubjectNo, 0);
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QVERIFY(f.btClose2->isEnabled());
    }

    // A group of one, two or three: the end of each subject, the results,
    // the graph, and for three the choice of a pair.
    void groupOfOne() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        fx.recorder.clear();
        Parameters p;
        p.group = true;
        p.minExposure = p.maxExposure = QStringLiteral("550"); // one step, 10
        p.trials = QStringLiteral("2");
        FlowDriver::startExperiment(f, p);
        FlowDriver::runSubject(f, pattern({1}, 2), Confirm::Enter);
        QCOMPARE(fx.recorder.messages, QStringList{kSubjectDone});
        QCOMPARE(strip(f), QStringList{"gbMenu4"});
        QCOMPARE(f.state.SubjectNo, 1);
        // Answers that there is no other subject, which closes the group and brings up the results
        // even after one subject.
        f.btClose4->click();
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QCOMPARE(TestSupport::gridTexts(f),
                 (QList<QStringList>{{"N\\P(t)", "P(550)"}, {"1", "0,5"}}));
        f.btOk6->click();
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QVERIFY(isGraph(f));
        // Step 10 and share 0.5 give x = 158 + 10 = 168 and y = 330 - 118 = 212.
        const QPoint at = graphPoint(10, 0.5);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, at.x(), at.y()), clBlack);
        // One curve: no legend.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clWhite);
        f.btOk7->click();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QCOMPARE(f.state.SubjectNo, 0);
        QVERIFY(isPreview(f));
        // Still only the message for the subject: a group's results come without a verdict on two
        // series.
        QCOMPARE(fx.recorder.messages, QStringList{kSubjectDone});
    }

    void groupOfTwo() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        fx.recorder.clear();
        Parameters p;
        p.group = true;
        // 110 / 55 = 2 and 165 / 55 = 3, so this group runs over steps 2 and 3 and its shares
        // start in column 2 of the matrix.
        p.minExposure = QStringLiteral("110");
        p.maxExposure = QStringLiteral("165");
        p.trials = QStringLiteral("4");
        FlowDriver::startExperiment(f, p);
        // Ended with Enter: the message, then "Другой человек ?".
        FlowDriver::runSubject(f, pattern({4, 1}, 4), Confirm::Enter);
        QCOMPARE(fx.recorder.messages, QStringList{kSubjectDone});
        QCOMPARE(strip(f), QStringList{"gbMenu4"});
        f.lbOk4->click();
        // A new subject goes back to the step of the shortest exposure chosen, which is 2 here and
        // not 1.
        QCOMPARE(int(f.state.ExposureStep), 2);
        QCOMPARE(int(f.state.TrialNo), 0);
        // Ended with the button: "Другой человек ?" without the message.
        FlowDriver::runSubject(f, pattern({2, 3}, 4), Confirm::Button);
        // The list is not cleared in between, so its one entry is still that of the first subject
        // and the button added none.
        QCOMPARE(fx.recorder.messages, QStringList{kSubjectDone});
        QCOMPARE(strip(f), QStringList{"gbMenu4"});
        QCOMPARE(f.state.SubjectNo, 2);
        f.btClose4->click();
        QCOMPARE(TestSupport::gridTexts(f),
                 (QList<QStringList>{
                     {"N\\P(t)", "P(110)", "P(165)"}, {"1", "1", "0,25"}, {"2", "0,5", "0,75"}}));
        // Straight to both curves; no pair is asked for.
        f.btOk6->click();
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clBlack);
        // Subject 1 had 1 of 4 at step 3. The share 0.25 is 59 pixels up, so the point is (68,
        // 271).
        const QPoint at = graphPoint(3, share(1, 4));
        QCOMPARE(TestSupport::pixel(*f.pbGraph, at.x(), at.y()), clBlack);
        f.btOk7->click();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QCOMPARE(f.state.SubjectNo, 0);
    }

    void groupOfThree() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        fx.recorder.clear();
        Parameters p;
        p.group = true;
        p.minExposure = QStringLiteral("55");
        p.maxExposure = QStringLiteral("110");
        p.trials = QStringLiteral("2");
        p.symbolSet = QStringLiteral("Все символы");
        FlowDriver::startExperiment(f, p);
        // Right answers by subject and step. Subject 1 falls from 1 to 0 and subject 3 rises from
        // 0 to 1, so the points of the black curve show which of them was drawn first.
        const std::vector<std::vector<int>> rights = {{2, 0}, {1, 1}, {0, 2}};
        for (std::size_t k = 0; k < rights.size(); ++k) {
            // startExperiment leaves the window ready for the first subject; the later ones have
            // to be let in by answering "Другой человек ?".
            if (k > 0)
                f.lbOk4->click();
            FlowDriver::runSubject(f, pattern(rights[k], 2));
            QCOMPARE(strip(f), QStringList{"gbMenu4"});
        }
        QVERIFY(fx.recorder.messages.isEmpty());
        f.btClose4->click();
        QCOMPARE(TestSupport::gridTexts(f), (QList<QStringList>{{"N\\P(t)", "P(55)", "P(110)"},
                                                                {"1", "1", "0"},
                                                                {"2", "0,5", "0,5"},
                                                                {"3", "0", "1"}}));

        // Pair choice: the empty axes.
        f.btOk6->click();
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu8"});
        QVERIFY(isGraph(f));
        // The corner is white but the legend is missing: the axes are drawn with no curves until a
        // pair is chosen.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clWhite);
        // Below the first subject, above the third, empty, negative, and 257. The last would turn
        // into 1, a valid subject, if it were cut to one byte before the range was checked.
        for (const auto& [first, second] :
             {std::pair{"0", "2"}, {"1", "4"}, {"", "1"}, {"2", "-1"}, {"257", "1"}}) {
            fx.recorder.clear();
            TestSupport::typeInto(f.edM81, QString::fromUtf8(first));
            TestSupport::typeInto(f.edM82, QString::fromUtf8(second));
            f.btOk8->click();
            QCOMPARE(fx.recorder.messages, QStringList{kBadNumbers});
            QCOMPARE(strip(f), QStringList{"gbMenu8"});
            // A refused pair stays in the fields as typed, so the operator can correct it.
            QCOMPARE(f.edM81->text(), QString::fromUtf8(first));
            QCOMPARE(f.edM82->text(), QString::fromUtf8(second));
        }
        fx.recorder.clear();
        TestSupport::typeInto(f.edM81, QStringLiteral("3"));
        TestSupport::typeInto(f.edM82, QStringLiteral("1"));
        f.btOk8->click();
        QVERIFY(fx.recorder.messages.isEmpty());
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        // The order typed is kept, not sorted: the first number gets the black curve.
        QCOMPARE(int(f.state.CompareFirst), 3);
        QCOMPARE(int(f.state.CompareSecond), 1);
        // Subject 3 in black: nothing at step 1, everything at step 2.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clBlack);
        // Read without settle(), since choosing the pair draws the graph at once. The points are
        // (39, 330) and (53, 94); subject 1 would have them the other way round.
        for (const auto& [step, p3] : {std::pair{1, 0.0}, {2, 1.0}}) {
            const QPoint at = graphPoint(step, p3);
            QCOMPARE(TestSupport::pixel(*f.pbGraph, at.x(), at.y()), clBlack);
        }

        // Back to the question with the pair's graph kept; the next pair.
        f.btOk7->click();
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        // On this way back the table is not brought up again, unlike when the results first
        // appear; the pair's graph keeps the area.
        QVERIFY(!f.sgTab->isVisible());
        QCOMPARE(TestSupport::pixel(*f.pbGraph, kFirstLegend.x(), kFirstLegend.y()), clBlack);
        f.btOk6->click();
        FlowDriver::settle();
        QCOMPARE(strip(f), QStringList{"gbMenu8"});
        // The same subject twice is accepted as a pair; only numbers outside the group are
        // refused.
        TestSupport::typeInto(f.edM81, QStringLiteral("1"));
        TestSupport::typeInto(f.edM82, QStringLiteral("1"));
        f.btOk8->click();
        QVERIFY(fx.recorder.messages.isEmpty());
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QCOMPARE(int(f.state.CompareFirst), 1);
        QCOMPARE(int(f.state.CompareSecond), 1);
        f.btOk7->click();
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        f.btClose6->click();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        QCOMPARE(f.state.SubjectNo, 0);
        QCOMPARE(f.state.Flow, FlowState::Parameters);
        QVERIFY(isPreview(f));
        FlowDriver::settle();
        QVERIFY(isPreview(f));
    }

    // "Нет" at "Провести опыт ?" in each form and series.
    void breakOff_data() {
        // The values of each row follow the order of these columns, and QFETCH finds them by name,
        // so a column added or moved has to be changed in the rows as well.
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("completed");  // subjects or series completed before
        QTest::addColumn<int>("answered");   // answers given in the one broken off
        QTest::addColumn<bool>("toResults"); // else back to the parameters
        QTest::newRow("individual, first series, at once") << false << 0 << 0 << false;
        QTest::newRow("individual, first series, midway") << false << 0 << 3 << false;
        // One finished series does not make results for an individual, so breaking off the second
        // leads back to the parameters, however many answers it had.
        QTest::newRow("individual, second series, at once") << false << 1 << 0 << false;
        QTest::newRow("individual, second series, midway") << false << 1 << 5 << false;
        QTest::newRow("group, first subject, at once") << true << 0 << 0 << false;
        QTest::newRow("group, first subject, midway") << true << 0 << 2 << false;
        // With at least one finished subject a group has something to show, so here breaking off
        // leads to the results.
        QTest::newRow("group, second subject, at once") << true << 1 << 0 << true;
        QTest::newRow("group, third subject, midway") << true << 2 << 3 << true;
    }
    void breakOff() {
        QFETCH(bool, group);
        QFETCH(int, completed);
        QFETCH(int, answered);
        QFETCH(bool, toResults);
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        Parameters p;
        p.group = group;
        p.minExposure = QStringLiteral("55");
        p.maxExposure = QStringLiteral("165");
        // Three steps of two trials. The rows give at most five answers before breaking off, so
        // the series is still running when "Нет" is clicked.
        p.trials = QStringLiteral("2"); // six answers a subject
        FlowDriver::startExperiment(f, p);
        // Brings the experiment to the wanted number of finished subjects or series. The
        // individual rows go no further than one, so the click for another subject happens for
        // groups only.
        for (int k = 0; k < completed; ++k) {
            if (k > 0)
                f.lbOk4->click();
            FlowDriver::runSubject(f, pattern({2, 1, 0}, 2));
        }
        // The subject or series that is broken off.
        if (completed > 0 && group)
            f.lbOk4->click();
        else if (completed > 0)
            FlowDriver::startSeries(f, p);
        for (int a = 0; a < answered; ++a)
            FlowDriver::trial(f, true);
        // Only finished subjects or series count, even with answers already given in the one under
        // way.
        QCOMPARE(f.state.SubjectNo, completed);
        fx.recorder.clear();
        QVERIFY(f.btClose3->isEnabled());
        f.btClose3->click();
        QCOMPARE(f.state.SeriesEnd, std::int16_t(2));
        QVERIFY(fx.recorder.messages.isEmpty());
        if (toResults) {
            QCOMPARE(strip(f), QStringList{"gbMenu6"});
            QCOMPARE(f.state.SubjectNo, completed);
            // Only the completed subjects; the broken-off one is not shown.
            QCOMPARE(f.sgTab->RowCount(), completed + 1);
            for (int r = 1; r <= completed; ++r)
                QCOMPARE(TestSupport::gridTexts(f)[r],
                         (QStringList{QString::number(r), "1", "0,5", "0"}));
            // The parameters stay locked until the results are left.
            for (QWidget* control : TestSupport::parameterControls(f))
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        } else {
            QCOMPARE(strip(f), QStringList{"gbMenu3"});
            QCOMPARE(f.state.SubjectNo, 0);
            QVERIFY(!f.sgTab->isVisibleTo(&f.window));
            // Both lists are sorted because only the set of enabled controls matters. cbPaEx8 is
            // missing from the expected ones even after a broken-off second series: the parameters
            // are those of a new experiment again.
            QStringList enabled = FlowDriver::enabledControls(f);
            enabled.sort();
            QStringList expected = {"btClose2", "btCv1",    "btCv2",    "btCv3",
                                    "btOk2",    "cbPaEx1",  "cbPaEx2",  "cbPaEx3",
                                    "cbPaEx4",  "cbPaEx5",  "cbPaEx6",  "ckbPaEx1",
                                    "ckbPaEx2", "ckbPaEx3", "ckbPaEx4", "ckbPaEx5"};
            expected.sort();
            QCOMPARE(enabled, expected);
            // The next experiment starts with a cleared matrix.
            FlowDriver::startSeries(f, p);
            // Covers the rows where answers were given or a first series was finished: nothing of
            // them may be left when the next series starts.
            QCOMPARE(f.state.ResultMatrix, ExperimentState().ResultMatrix);
            QVERIFY(fx.recorder.messages.isEmpty());
        }
    }

    // A repaint while a group experiment runs leaves the running panel in
    // use; once the results are on show, the grid keeps its question until
    // it is answered.
    void repaintsKeepTheQuestion() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        Parameters p;
        p.group = true;
        p.minExposure = p.maxExposure = QStringLiteral("55");
        p.trials = QStringLiteral("2");
        FlowDriver::startExperiment(f, p);
        // update() only asks for a paint, so settle() has to run the event loop for it to take
        // place. It lets timers run too, which is why the lambda is not called during an exposure.
        const auto repaint = [&f] {
            f.window.update();
            f.pbGraph->update();
            FlowDriver::settle();
        };
        FlowDriver::runSubject(f, pattern({1}, 2));
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu4"});
        f.lbOk4->click();
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu3"});
        // The exposure is shown and ended with no repaint between, so the clock has no chance to
        // end it first.
        FlowDriver::showStimulus(f);
        FlowDriver::endExposure(f);
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu5"});
        FlowDriver::answer(f, FlowDriver::answerFor(f.state.Stimulus, true));
        FlowDriver::trial(f, true);
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu4"});
        QCOMPARE(f.state.SubjectNo, 2);
        // Subject 1 had 1 of 2. Subject 2 answered both trials right, one on each side of a
        // repaint, so a repaint that disturbed the count would show here.
        QCOMPARE(exact(f.state.ResultMatrix[0][1]), QStringLiteral("0.5"));
        QCOMPARE(exact(f.state.ResultMatrix[1][1]), QStringLiteral("1"));
        f.btClose4->click();
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QVERIFY(f.sgTab->isVisible());
        f.btOk6->click();
        repaint();
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QVERIFY(isGraph(f));
    }

    // The hundredth subject goes straight to the results: no "Другой
    // человек ?", and on the key path no message for it either.
    void groupOfHundred() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.recorder.clear();
        Parameters p;
        p.group = true;
        p.minExposure = p.maxExposure = QStringLiteral("55");
        p.trials = QStringLiteral("2");
        FlowDriver::startExperiment(f, p);
        int anotherSubjectAsked = 0;
        for (int k = 1; k <= 100; ++k) {
            // The subjects take 1, 2 and 0 right answers in turn, so neighbouring rows differ and
            // a row shown in the wrong place is noticed.
            FlowDriver::runSubject(f, pattern({k % 3}, 2), Confirm::Enter);
            QCOMPARE(f.state.SubjectNo, k);
            if (k < 100) {
                QCOMPARE(strip(f), QStringList{"gbMenu4"});
                ++anotherSubjectAsked;
                f.lbOk4->click();
            }
        }
        QCOMPARE(anotherSubjectAsked, 99);
        // The second check, on the size, shows that the hundredth subject brought no other message
        // in place of the missing one.
        QCOMPARE(fx.recorder.messages.count(kSubjectDone), 99);
        QCOMPARE(fx.recorder.messages.size(), 99);
        QCOMPARE(strip(f), QStringList{"gbMenu6"});
        QVERIFY(f.sgTab->isVisibleTo(&f.window));
        // A hundred subjects and the header; the two columns are the subject's number and the one
        // exposure.
        QCOMPARE(f.sgTab->RowCount(), 101);
        QCOMPARE(f.sgTab->ColCount(), 2);
        // Indexed by the remainder used above: row 100 has 100 % 3 = 1, so 1 right of 2 and "0,5".
        const QStringList shares = {"0", "0,5", "1"};
        for (int r = 1; r <= 100; ++r) {
            QCOMPARE(f.sgTab->Cell(0, r), QString::number(r));
            QCOMPARE(f.sgTab->Cell(1, r), shares[r % 3]);
        }
        f.btOk6->click();
        QCOMPARE(strip(f), QStringList{"gbMenu8"});
        // The last subject is a valid choice and the number after it is not, which pins the upper
        // limit to the size of the group.
        TestSupport::typeInto(f.edM81, QStringLiteral("100"));
        TestSupport::typeInto(f.edM82, QStringLiteral("101"));
        f.btOk8->click();
        QCOMPARE(fx.recorder.messages.last(), kBadNumbers);
        TestSupport::typeInto(f.edM82, QStringLiteral("99"));
        f.btOk8->click();
        QCOMPARE(strip(f), QStringList{"gbMenu7"});
        QCOMPARE(int(f.state.CompareFirst), 100);
        QCOMPARE(int(f.state.CompareSecond), 99);
    }

    // Every state of the flow, reached by driving the window, against the
    // visible panels and enabled controls it is defined by.
    void states_data() {
        // The name of the state is stored as a value too, because states() uses it to look up the
        // steps that lead there.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<bool>("exposing");
        QTest::addColumn<QString>("workArea");

        const QStringList parameters = {"cbPaEx1",  "cbPaEx2",  "cbPaEx3",  "cbPaEx4",
                                        "cbPaEx5",  "cbPaEx6",  "ckbPaEx1", "ckbPaEx2",
                                        "ckbPaEx3", "ckbPaEx4", "ckbPaEx5", "btCv1",
                                        "btCv2",    "btCv3",    "btOk2",    "btClose2"};
        // Built from the usual set: the exposures, the number of trials and the way back are taken
        // out, and the control offered only between the series is added.
        QStringList secondSeries = parameters;
        for (const char* name : {"cbPaEx2", "cbPaEx3", "cbPaEx4", "btClose2"})
            secondSeries.removeAll(QString::fromLatin1(name));
        secondSeries << "cbPaEx8";
        const QStringList ready = {"btOk3", "btClose3"};
        const QStringList none;

        // Keeps each state on a line or two. The panels are compared in the order written, so they
        // have to be listed as the driver reports them; the controls may come in any order.
        const auto row = [](const char* state, QStringList visible, QStringList enabled,
                            bool exposing, const char* workArea) {
            QTest::newRow(state) << QString::fromUtf8(state) << visible << enabled << exposing
                                 << QString::fromLatin1(workArea);
        };
        // The one state with gbMenu1 in place of gbMenu2. The parameters can already be changed
        // here, before a form is chosen.
        row("Form choice", {"gbMenu1", "gbMenu3"}, parameters, false, "preview");
        row("Parameters", {"gbMenu2", "gbMenu3"}, parameters, false, "preview");
        row("Parameters after a row series broken off", {"gbMenu2", "gbMenu3"},
            parameters + QStringList{"cbPaEx7"}, false, "preview");
        row("Second-series parameters", {"gbMenu2", "gbMenu3"}, secondSeries, false, "preview");
        row("Second-series parameters, column layout", {"gbMenu2", "gbMenu3"},
            secondSeries + QStringList{"cbPaEx7"}, false, "preview");
        row("Ready", {"gbMenu2", "gbMenu3"}, ready, false, "blank");
        row("Ready after an answer", {"gbMenu2", "gbMenu3"}, ready, false, "verdict");
        row("Ready, second series", {"gbMenu2", "gbMenu3"}, ready, false, "blank");
        // The one row with the timer running. No control is enabled, so the operator cannot act
        // until the exposure ends.
        row("Exposure", {"gbMenu2", "gbMenu3"}, none, true, "stimulus");
        row("Answer", {"gbMenu2", "gbMenu5"}, none, false, "blank");
        row("Another subject", {"gbMenu2", "gbMenu4"}, none, false, "verdict");
        // "any" matches none of the branches at the end of states(), so the work area is left
        // unchecked while the table is on show.
        row("Results question, individual", {"gbMenu2", "gbMenu6", "sgTab"}, none, false, "any");
        row("Results question, group", {"gbMenu2", "gbMenu6", "sgTab"}, none, false, "any");
        row("Graph, individual", {"gbMenu2", "gbMenu7"}, none, false, "graph");
        row("Graph, group of one", {"gbMenu2", "gbMenu7"}, none, false, "graph");
        row("Pair choice", {"gbMenu2", "gbMenu8"}, none, false, "graph");
        row("Graph of a pair", {"gbMenu2", "gbMenu7"}, none, false, "graph");
        // Same question as in the results rows, but without sgTab and with the graph still in the
        // area.
        row("Results question after a pair", {"gbMenu2", "gbMenu6"}, none, false, "graph");
        row("Parameters after the graph", {"gbMenu2", "gbMenu3"}, parameters, false, "preview");
        row("Parameters after declining the graph", {"gbMenu2", "gbMenu3"}, parameters, false,
            "preview");
    }
    void states() {
        QFETCH(QString, state);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, enabled);
        QFETCH(bool, exposing);
        QFETCH(QString, workArea);

        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        Parameters p;
        p.maxExposure = QStringLiteral("110");
        p.trials = QStringLiteral("2");
        // Copied after the exposures and trials are set, so the group differs from the individual
        // experiment in its form only.
        Parameters g = p;
        g.group = true;
        // Two steps of two trials, 1 and 2 right. Both kinds of experiment use it: it is one
        // subject of a group or one series of an individual.
        const auto series = [&f] { FlowDriver::runSubject(f, pattern({1, 2}, 2)); };
        // Leaves the window at the results of a group of the given size. The size decides what the
        // graph button does next: one subject leads to the graph, three to the pair choice.
        const auto groupResults = [&](int subjects) {
            FlowDriver::startExperiment(f, g);
            for (int k = 0; k < subjects; ++k) {
                if (k > 0)
                    f.lbOk4->click();
                series();
            }
            f.btClose4->click();
        };
        // Two equal series with unchanged parameters, ending at the results question.
        const auto individualResults = [&] {
            FlowDriver::startExperiment(f, p);
            series();
            FlowDriver::startSeries(f, p);
            series();
        };
        // Only the entry named by the row is run; building the map does not touch the window. The
        // keys have to match the names in states_data letter for letter.
        const std::map<QString, std::function<void()>> reach = {
            {"Form choice", [] {}},
            {"Parameters", [&] { FlowDriver::chooseForm(f, false); }},
            {"Parameters after a row series broken off",
             [&] {
                 // One trial is enough here: the state differs from plain "Parameters" only
                 // through the layout, which stays chosen after the series is broken off.
                 Parameters rowSeries = p;
                 rowSeries.layout = QStringLiteral("Строка");
                 rowSeries.symbolCount = QStringLiteral("4");
                 FlowDriver::startExperiment(f, rowSeries);
                 FlowDriver::trial(f, true);
                 f.btClose3->click();
             }},
            {"Second-series parameters",
             [&] {
                 FlowDriver::startExperiment(f, p);
                 series();
             }},
            {"Second-series parameters, column layout",
             [&] {
                 Parameters column = p;
                 column.layout = QStringLiteral("Столбец");
                 column.symbolCount = QStringLiteral("2");
                 FlowDriver::startExperiment(f, column);
                 series();
             }},
            {"Ready", [&] { FlowDriver::startExperiment(f, p); }},
            {"Ready after an answer",
             [&] {
                 // The answer is wrong, but the state would be the same for a right one: ready for
                 // the next trial with the verdict on the last one still in the area.
                 FlowDriver::startExperiment(f, p);
                 FlowDriver::trial(f, false);
             }},
            {"Ready, second series",
             [&] {
                 FlowDriver::startExperiment(f, p);
                 series();
                 FlowDriver::startSeries(f, p);
             }},
            {"Exposure",
             [&] {
                 FlowDriver::startExperiment(f, p);
                 FlowDriver::showStimulus(f);
             }},
            {"Answer",
             [&] {
                 FlowDriver::startExperiment(f, p);
                 FlowDriver::showStimulus(f);
                 FlowDriver::endExposure(f);
             }},
            {"Another subject",
             [&] {
                 FlowDriver::startExperiment(f, g);
                 series();
             }},
            {"Results question, individual", individualResults},
            {"Results question, group", [&] { groupResults(2); }},
            {"Graph, individual",
             [&] {
                 individualResults();
                 f.btOk6->click();
             }},
            {"Graph, group of one",
             [&] {
                 groupResults(1);
                 f.btOk6->click();
             }},
            {"Pair choice",
             [&] {
                 // Three is the smallest group that is asked for a pair; two go straight to both
                 // curves.
                 groupResults(3);
                 f.btOk6->click();
             }},
            {"Graph of a pair",
             [&] {
                 groupResults(3);
                 f.btOk6->click();
                 TestSupport::typeInto(f.edM81, QStringLiteral("2"));
                 TestSupport::typeInto(f.edM82, QStringLiteral("3"));
                 f.btOk8->click();
             }},
            {"Results question after a pair",
             [&] {
                 groupResults(3);
                 f.btOk6->click();
                 TestSupport::typeInto(f.edM81, QStringLiteral("2"));
                 TestSupport::typeInto(f.edM82, QStringLiteral("3"));
                 f.btOk8->click();
                 f.btOk7->click();
             }},
            {"Parameters after the graph",
             [&] {
                 individualResults();
                 f.btOk6->click();
                 // Lets the graph be painted before it is left, so the preview has to replace a
                 // real graph and not just a pending one.
                 FlowDriver::settle();
                 f.btOk7->click();
             }},
            {"Parameters after declining the graph",
             [&] {
                 groupResults(3);
                 f.btClose6->click();
             }},
        };
        // A row without an entry fails here by a check; at() would throw an exception instead.
        QVERIFY(reach.count(state));
        reach.at(state)();
        // The event loop runs between the operator's actions; not while the
        // exposure runs, where it would end the exposure by the clock.
        if (!exposing)
            FlowDriver::settle();

        QCOMPARE(FlowDriver::visiblePanels(f).join(u' '), visible.join(u' '));
        // Sorted on both sides, so the order in which the driver collects the controls does not
        // matter; the panels above are compared in order.
        QStringList got = FlowDriver::enabledControls(f);
        got.sort();
        enabled.sort();
        QCOMPARE(got, enabled);
        // Checked in both directions: the timer has to run during the exposure and to stand still
        // in the other states.
        QCOMPARE(f.tmExp->Enabled(), exposing);
        // focusWidget() of the window names the child that has the focus within it, even if the
        // window is not the active one. The cast gives both sides the same type, as QCOMPARE
        // needs.
        if (state == QStringLiteral("Answer"))
            QCOMPARE(f.window.focusWidget(), static_cast<QWidget*>(f.edMenu5));

        // The same two points as in isPreview: the corner lies outside the centre window and the
        // other point inside it.
        const QColor corner = TestSupport::pixel(*f.pbGraph, 5, 5);
        const QColor centre = TestSupport::pixel(*f.pbGraph, 100, 100);
        if (workArea == QStringLiteral("preview")) {
            QVERIFY(isPreview(f));
        } else if (workArea == QStringLiteral("blank")) {
            QCOMPARE(corner, clBlack);
            QCOMPARE(centre, clBlack);
        } else if (workArea == QStringLiteral("verdict")) {
            QCOMPARE(corner, clBlack);
            // The corner is black in a blank area as well, so the verdict is recognised by the
            // font size that drawing it leaves on the canvas.
            QCOMPARE(f.pbGraph->Canvas().Font.Size, 21LL);
        } else if (workArea == QStringLiteral("stimulus")) {
            QCOMPARE(corner, clBlack);
            QCOMPARE(centre, f.cgCv1.Color); // the centre window, the only one chosen
        } else if (workArea == QStringLiteral("graph")) {
            // Also passes for the empty axes of the pair choice; the curves themselves are checked
            // in the tests of whole experiments.
            QVERIFY(isGraph(f));
        }
    }
};

QTEST_MAIN(TestExperiment)
#include "tst_experiment.moc"
