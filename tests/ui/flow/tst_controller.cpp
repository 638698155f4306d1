// The experiment controller alone, with panels and seams of the test's own
// standing in for the window's: one individual and one group experiment from
// the form choice to the results and back, told only what the panels would tell.

#include "TestSupport.h"

#include "flow/ExperimentController.h"
#include "present/PicturePresenter.h"
#include "results/ComparisonTest.h"

#include <QTest>

#include <set>

namespace {

struct FakeForm : FormChoiceView {
    ExperimentForm chosen = ExperimentForm::Individual;
    bool shown = true;
    ExperimentForm form() const override { return chosen; }
    void setForm(ExperimentForm form) override { chosen = form; }
    void setShown(bool on) override { shown = on; }
    bool holdsFocus() const override { return false; }
};

struct FakeParameters : ParametersView {
    ParameterInputs inputs;
    PreviewLook look{QStringLiteral("3"), clWhite, clBlack, clWhite};
    bool shown = false;
    ParameterAccess access = ParameterAccess::Locked;
    QStringList putBack;

    FakeParameters() {
        inputs.texts = {"3", "55", "110", "2", "Цифры", "Матрица", "1", "0,9545"};
        inputs.backgroundColour = clWhite.rgba();
        inputs.windowColour = clBlack.rgba();
        inputs.symbolColour = clWhite.rgba();
        inputs.windows = {false, false, true, false, false};
    }
    ParameterInputs typed(ExperimentForm form, int w, int h) const override {
        ParameterInputs in = inputs;
        in.form = form;
        in.workWidth = w;
        in.workHeight = h;
        return in;
    }
    PreviewLook preview() const override { return look; }
    void setSymbolSize(const QString& text) override {
        look.symbolSize = text;
        putBack << text;
    }
    void setShown(bool on) override { shown = on; }
    bool holdsFocus() const override { return false; }
    void showParameters(const ExperimentParameters& p) override { inputs.texts = p.texts; }
    void disableFor(ParameterAccess) override {}
    void enableFor(ParameterAccess a) override { access = a; }
};

// Both ways of drawing run the picture on the box's canvas, so the drawing code is really
// exercised; only the separate counters tell which way was used. paintBox has to stay above
// picturePresenter, which is built from it, because members are initialised in the order of their
// declaration.
struct FakeWork : WorkAreaView {
    TPaintBox paintBox;
    PicturePresenter picturePresenter{paintBox};
    int drawn = 0;
    int drawnWhole = 0;
    FakeWork() { paintBox.resize(345, 377); }
    int width() const override { return paintBox.Width(); }
    int height() const override { return paintBox.Height(); }
    void draw(const WorkPicture& picture) override {
        ++drawn;
        picture(paintBox.Canvas(), width(), height());
    }
    void drawWhole(const WorkPicture& picture) override {
        ++drawnWhole;
        picture(paintBox.Canvas(), width(), height());
    }
    TPaintBox& box() override { return paintBox; }
    PicturePresenter& presenter() override { return picturePresenter; }
};

// Logs the calls instead of showing anything. Each fill appends its SubjectNo, so comparing
// filledWith with {2} proves both that the table was filled once and that two subjects or series
// were complete by then.
struct FakeResults : ResultsView {
    QList<int> filledWith; // the subjects of each table filled
    bool tableShown = false;
    int comparisons = 0;
    void fillTable(const ExperimentState& results) override { filledWith << results.SubjectNo; }
    void setTableShown(bool on) override { tableShown = on; }
    bool holdsFocus() const override { return false; }
    void focusTable() override {}
    void tellComparison(const ExperimentState&) override { ++comparisons; }
    QStringList files;
    void showFiles(const QStringList& shown) override { files = shown; }
};

struct FakeStrip : StripView {
    std::set<StripPanel> shown{StripPanel::Ask};
    bool ask = false;
    int cleared = 0;
    // Hides but does not show: the panel stays only if it was already in the set. With {Ask}
    // shown, hideAllBut(Answer) leaves the set empty, and Answer appears only after show(Answer).
    void hideAllBut(StripPanel panel) override {
        const bool keep = shown.count(panel) > 0;
        shown.clear();
        if (keep)
            shown.insert(panel);
    }
    void show(StripPanel panel) override { shown.insert(panel); }
    bool holdsFocusOutside(StripPanel) const override { return false; }
    void focus(StripPanel, bool) override {}
    // Acts on false alone, as enableAsk acts on true alone, so the same flag can be handed to both
    // and a change split into a disabling and an enabling pass.
    void disableAsk(bool enabled) override {
        if (!enabled)
            ask = false;
    }
    void enableAsk(bool enabled) override {
        if (enabled)
            ask = true;
    }
    void clearAnswer() override { ++cleared; }
};

// Wires a controller to the fakes. The order of members matters: the panels and the recorder are
// built before the controller that takes them and destroyed after it, and `s` can be bound only
// once the controller exists. `s` refers to the controller's live state, so the checks see changes
// without fetching it again.
struct Rig {
    FakeForm form;
    FakeParameters parameters;
    FakeWork work;
    FakeResults results;
    FakeStrip strip;
    TestSupport::MessageRecorder recorder;
    ExperimentController controller{Panels{form, parameters, work, results, strip},
                                    recorder.handler(), options()};
    ExperimentState& s = controller.state();

    // Timed has the exposure end by the timer, which trial() fires by hand. With the journal off,
    // trialPath() stays empty, as one test checks.
    static ExperimentOptions options() {
        ExperimentOptions o;
        o.path = ExposurePathRequest::Timed;
        o.journal = false;
        return o;
    }
    // The length is passed along, so the text need not end in a null.
    QString stimulus() const {
        return QString::fromLatin1(s.Stimulus.view().data(), qsizetype(s.Stimulus.length()));
    }
    // One trial: asked, shown, ended by its timer, answered right or wrong.
    void trial(bool right, bool byKey = false) {
        // A failed check returns from trial() only, so after a failure the calling test still goes
        // on to its next statement.
        controller.trialAsked();
        QCOMPARE(s.Flow, FlowState::Exposure);
        QVERIFY(controller.ExposureRunning());
        QVERIFY(!strip.ask);
        QVERIFY(controller.timer().Enabled());
        // Fired by hand, so the test does not wait for the clock and the exposure ends at a known
        // point.
        controller.timer().fire();
        QCOMPARE(s.Flow, FlowState::Answer);
        QCOMPARE(strip.shown, std::set<StripPanel>{StripPanel::Answer});
        QVERIFY(!controller.ExposureRunning());
        // "?" is not a digit, so it is wrong for whatever stimulus the "Цифры" set gives.
        controller.answered(right ? stimulus() : QStringLiteral("?"), byKey);
    }
};

} // namespace

// Qt Test runs initTestCase first and then the other private slots, each of which builds its own
// Rig, so no state passes from one test to the next.
class TestController : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void anIndividualExperiment() {
        Rig rig;
        ExperimentController& c = rig.controller;
        QCOMPARE(rig.s.Flow, FlowState::FormChoice);
        QVERIFY(rig.form.shown);
        QCOMPARE(rig.parameters.access, ParameterAccess::NewExperiment);
        c.created();
        QCOMPARE(rig.recorder.messages.size(), 1); // the reminder
        QCOMPARE(rig.work.drawn, 1);               // the preview before it

        c.formChosen();
        QVERIFY(!rig.form.shown && rig.parameters.shown);
        c.parametersAccepted();
        QCOMPARE(rig.s.Flow, FlowState::Ready);
        QCOMPARE(rig.parameters.access, ParameterAccess::Locked);
        QVERIFY(rig.strip.ask);
        QCOMPARE(rig.s.Params.maxExposureMs, 110);
        QCOMPARE(rig.s.WindowCount, 1);
        QCOMPARE(rig.s.Path, ExposurePath::Timed);

        // Series I: steps 1 and 2, two trials each.
        for (bool right : {true, false, true, true})
            rig.trial(right);
        QCOMPARE(rig.strip.cleared, 4);
        QCOMPARE(rig.s.Flow, FlowState::SecondSeriesParameters);
        QCOMPARE(rig.parameters.access, ParameterAccess::SecondSeries);
        QCOMPARE(rig.recorder.messages.last(), QStringLiteral("Первая серия завершена."));
        QCOMPARE(rig.s.SubjectNo, 1);
        // Rows are series and columns are exposure steps. Step 1 was answered true, false: 1 of 2
        // is 0.5. Step 2 was answered true, true: 1.0.
        QCOMPARE(rig.s.ResultMatrix[0][1], 0.5);
        QCOMPARE(rig.s.ResultMatrix[0][2], 1.0);
        // One series is not enough for the table; it is filled after the second.
        QVERIFY(rig.results.filledWith.isEmpty());

        // Series II keeps series I's row.
        c.parametersAccepted();
        for (bool right : {false, false, true, false})
            rig.trial(right, true);
        QCOMPARE(rig.s.Flow, FlowState::ResultsQuestion);
        QCOMPARE(rig.results.filledWith, QList<int>{2});
        QVERIFY(rig.results.tableShown);
        QCOMPARE(rig.results.comparisons, 1);
        QCOMPARE(rig.strip.shown, std::set<StripPanel>{StripPanel::ShowGraph});
        QCOMPARE(rig.s.ResultMatrix[0][1], 0.5);
        // Step 1 had false, false, so 0 of 2; step 2 had true, false, so 1 of 2.
        QCOMPARE(rig.s.ResultMatrix[1][1], 0.0);
        QCOMPARE(rig.s.ResultMatrix[1][2], 0.5);
        QCOMPARE(rig.s.Exposures.size(), 4u); // the record of series II alone

        // "Да": the graph, drawn whole when the area is painted.
        c.graphAsked();
        QCOMPARE(rig.s.Flow, FlowState::Graph);
        QVERIFY(!rig.results.tableShown);
        // Taken after graphAsked(), so the difference below is the work of paintRequested() alone.
        const int whole = rig.work.drawnWhole;
        c.paintRequested();
        QCOMPARE(rig.work.drawnWhole, whole + 1);
        QVERIFY(rig.strip.shown.count(StripPanel::Graph));
        c.graphSeen();
        QCOMPARE(rig.s.Flow, FlowState::Parameters);
        QCOMPARE(rig.s.SubjectNo, 0);
        QCOMPARE(rig.parameters.access, ParameterAccess::NewExperiment);
        QVERIFY(rig.controller.journal().trialPath().isEmpty()); // kept no journal
    }

    void aGroupExperiment() {
        Rig rig;
        ExperimentController& c = rig.controller;
        rig.form.chosen = ExperimentForm::Group;
        c.formChosen();
        c.parametersAccepted();
        // Subject k answers the first k of four trials right. Subject 3 thus has 2 of 2 at step 1
        // and 1 of 2 at step 2, the 1.0 and 0.5 checked in row 2 below.
        for (int subject = 1; subject <= 3; ++subject) {
            // The subject ends by the key: "Испытание человека завершено."
            for (int t = 0; t < 4; ++t)
                rig.trial(t < subject, t == 3);
            QCOMPARE(rig.s.SubjectNo, subject);
            QCOMPARE(rig.s.Flow, FlowState::AnotherSubject);
            QCOMPARE(rig.recorder.messages.last(), QStringLiteral("Испытание человека завершено."));
            if (subject < 3) {
                c.anotherSubject();
                QCOMPARE(rig.s.Flow, FlowState::Ready);
                // The next subject begins again at the shortest exposure, 55 ms, which is step 1.
                QCOMPARE(rig.s.ExposureStep, 1);
                QCOMPARE(rig.s.TrialNo, 0);
            }
        }
        c.noOtherSubject();
        QCOMPARE(rig.s.Flow, FlowState::ResultsQuestion);
        QCOMPARE(rig.results.filledWith, QList<int>{3});
        // The comparison belongs to the two series of an individual experiment; this group gets
        // none.
        QCOMPARE(rig.results.comparisons, 0);
        QCOMPARE(rig.s.ResultMatrix[2][1], 1.0);
        QCOMPARE(rig.s.ResultMatrix[2][2], 0.5);

        // More than two: a pair is asked for over the axes.
        c.graphAsked();
        QCOMPARE(rig.s.Flow, FlowState::PairChoice);
        c.paintRequested();
        QVERIFY(rig.strip.shown.count(StripPanel::PairChoice));
        rig.recorder.clear();
        // There are three subjects, so 4 is out of range: the message is told and the question
        // stays open.
        c.pairChosen(QStringLiteral("1"), QStringLiteral("4"));
        QCOMPARE(rig.recorder.messages, QStringList{"Некорректные номера испытуемых."});
        QCOMPARE(rig.s.Flow, FlowState::PairChoice);
        // pairChosen() draws the graph at once, so the count rises by one with no paintRequested()
        // in between.
        const int whole = rig.work.drawnWhole;
        c.pairChosen(QStringLiteral("3"), QStringLiteral("1"));
        QCOMPARE(rig.s.Flow, FlowState::Graph);
        QCOMPARE(int(rig.s.CompareFirst), 3);
        QCOMPARE(int(rig.s.CompareSecond), 1);
        QCOMPARE(rig.work.drawnWhole, whole + 1);
        c.graphSeen();
        // A pair's graph leads back to a question, not to the parameters as in the individual
        // experiment, so another pair can still be asked for.
        QCOMPARE(rig.s.Flow, FlowState::GraphResultsQuestion);
        c.graphRefused();
        QCOMPARE(rig.s.Flow, FlowState::Parameters);
        QCOMPARE(rig.s.SubjectNo, 0);
    }

    // A symbol size that is no number is put back, told once, however often
    // the area is painted meanwhile.
    void aBadSymbolSizeIsPutBackOnce() {
        Rig rig;
        rig.parameters.look.symbolSize = QStringLiteral("x");
        // Repaints from inside the message, while previewChanged() is still under way. If the
        // nested paint met "x" again and complained, the messages would nest without end; one
        // message and one put-back show that it does not.
        rig.recorder.onMessage = [&rig](const QString&) { rig.controller.paintRequested(); };
        rig.controller.previewChanged();
        QCOMPARE(rig.recorder.messages, QStringList{"Слабо похоже на целое. Вы не находите?"});
        QCOMPARE(rig.parameters.putBack, QStringList{"3"});
    }

    // Results that no experiment here ran: the table and the verdict as at
    // the end of one.
    void resultsShownWithoutAnExperiment() {
        Rig rig;
        ExperimentState opened;
        // 110 ms is two steps of 55 ms, so column 2 of the matrix is in use.
        opened.Params.maxExposureMs = 110;
        opened.SubjectNo = 2;
        opened.ResultMatrix[1][2] = 0.75;
        const QDateTime began(QDate(2026, 12, 1), QTime(9, 0));
        QVERIFY(!rig.controller.started().isValid());
        rig.controller.ShowResults(opened, began);
        QCOMPARE(rig.controller.started(), began);
        QCOMPARE(rig.s.Flow, FlowState::ResultsQuestion);
        QCOMPARE(rig.s.ResultMatrix[1][2], 0.75);
        QCOMPARE(rig.results.filledWith, QList<int>{2});
        QVERIFY(rig.results.tableShown);
        QCOMPARE(rig.results.comparisons, 1);
        // A new experiment has its own start.
        rig.controller.graphRefused();
        // Accepting new parameters has to drop the start set by ShowResults(); otherwise the new
        // experiment would carry the date of the opened results.
        rig.controller.parametersAccepted();
        QVERIFY(!rig.controller.started().isValid());
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
