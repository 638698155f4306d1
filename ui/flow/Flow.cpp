/*
 * Takes the flow from the end of a series to the results, the graph or the parameters, acting
 * directly on the form it is given. FinishSeries() is the junction: it picks the ending from
 * SubjectNo and SeriesEnd in f.state, so handlers that change these do so before calling it.
 */
#include "flow/Flow.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "params/Preview.h"
#include "platform/MessageBox.h"
#include "results/Comparison.h"
#include "results/Journal.h"
#include "results/ResultsGraph.h"
#include "results/ResultsTable.h"
#include "trial/Presentation.h"

#include <QLineEdit>

namespace {

void ShowResults(TfmForm& f) {
    FillResultsTable(f);
    EnterState(f, FlowState::ResultsQuestion);
    // Only for an individual experiment with both series done; a group of two subjects is not
    // compared here.
    if (!f.state.Params.groupForm() && f.state.SubjectNo == 2)
        ShowComparisonConclusion(f);
    TellJournalFailureWithResults(f);
}

void ReturnToParameters(TfmForm& f, SeriesEnding ending) {
    if (ending == SeriesEnding::SecondSeries) {
        EnterState(f, FlowState::SecondSeriesParameters);
        ShowMessage(QStringLiteral("Первая серия завершена."));
        TellJournalFailure(f);
    } else {
        EnterState(f, FlowState::Parameters);
        // Cleared only when the experiment is over; the branch above keeps the count for its
        // second series.
        f.state.SubjectNo = 0;
    }
    DrawWorkArea(f);
}

} // namespace

void FinishSeries(TfmForm& f) {
    const SeriesEnding ending =
        SeriesEndingFor(f.state.Params.groupForm(), f.state.SubjectNo, f.state.SeriesEnd);
    if (ending == SeriesEnding::ShowResults)
        ShowResults(f);
    else
        ReturnToParameters(f, ending);
}

void btClose3Click(TfmForm& f) {
    f.state.SeriesEnd = 2;
    FinishSeries(f);
}

void lbOk4Click(TfmForm& f) {
    EnterState(f, FlowState::Ready);
    // The next subject starts again from the lowest step, and the exposure path is chosen anew.
    f.state.ExposureStep = std::int16_t(MinStep(f.state.Params));
    f.state.TrialNo = 0;
    ChooseExposurePath(f);
}

void btClose4Click(TfmForm& f) {
    FinishSeries(f);
}

void btOk6Click(TfmForm& f) {
    // Uncovering the paint box makes the window system repaint it, and the
    // repaint draws the graph.
    EnterState(f, f.state.SubjectNo > 2 ? FlowState::PairChoice : FlowState::Graph);
}

void btClose6Click(TfmForm& f) {
    // Left unchanged, it would make FinishSeries() choose the results again.
    f.state.SubjectNo = 0;
    FinishSeries(f);
}

void btOk7Click(TfmForm& f) {
    // With 3 subjects, say, the question returns and SubjectNo is kept; with 2 the flow goes on to
    // FinishSeries().
    if (f.state.SubjectNo > 2) {
        EnterState(f, FlowState::GraphResultsQuestion);
        return;
    }
    f.state.SubjectNo = 0;
    FinishSeries(f);
}

void btOk8Click(TfmForm& f) {
    const std::optional<std::int32_t> first = SubjectNumber(f.edM81->text(), f.state.SubjectNo);
    const std::optional<std::int32_t> second = SubjectNumber(f.edM82->text(), f.state.SubjectNo);
    // Nothing is stored unless both numbers are good.
    if (!first || !second) {
        ShowMessage(QStringLiteral("Некорректные номера испытуемых."));
        return;
    }
    f.state.CompareFirst = std::uint8_t(*first);
    f.state.CompareSecond = std::uint8_t(*second);
    EnterState(f, FlowState::Graph);
    ShowGraph(f, f.state.CompareFirst, f.state.CompareSecond);
}
