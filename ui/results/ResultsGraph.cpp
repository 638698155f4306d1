#include "results/ResultsGraph.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"
#include "results/GraphDrawing.h"

#include <QGroupBox>

namespace {
GraphGeometry geometryOf(TfmForm& f) {
    return {f.pbGraph->Width(), f.pbGraph->Height()};
}
} // namespace

void DrawGraphAxes(TfmForm& f) {
    DrawGraphAxesOn(f.pbGraph->Canvas(), geometryOf(f));
}

void DrawSubjectCurves(TfmForm& f, std::uint8_t First, std::uint8_t Second) {
    DrawSubjectCurvesOn(f.pbGraph->Canvas(), geometryOf(f), f.state.ResultMatrix,
                        MinStep(f.state.Params), MaxStep(f.state.Params), First, Second);
}

void ShowGraph(TfmForm& f, std::uint8_t First, std::uint8_t Second) {
    // Outside a paint (a pair just chosen) the graph reaches the screen whole.
    const TPaintBox::FlushBatch batch(*f.pbGraph);
    if (First == kNoSubject && Second == kNoSubject) {
        if (f.state.SubjectNo == 2) {
            ShowGraph(f, 1, 2);
            f.gbMenu7->setVisible(true);
        } else if (f.state.SubjectNo == 1) {
            ShowGraph(f, 1, kNoSubject);
            f.gbMenu7->setVisible(true);
        } else {
            f.gbMenu8->setVisible(true);
            DrawGraphAxes(f);
        }
        return;
    }
    DrawGraphAxes(f);
    DrawSubjectCurves(f, First, Second);
}

bool ShowResultsInstead(TfmForm& f) {
    const ExperimentState& s = f.state;
    switch (s.Flow) {
    case FlowState::ResultsQuestion:
        // The table covers the work area: nothing drawn there would be seen,
        // and the graph's panels must not come over "Показать график ?".
        return true;
    case FlowState::Graph: {
        // In a larger group the pair last chosen stays on show.
        const auto chosen = [&s](std::uint8_t n) { return n >= 1 && n <= s.SubjectNo; };
        if (s.SubjectNo > 2 && chosen(s.CompareFirst) && chosen(s.CompareSecond))
            ShowGraph(f, s.CompareFirst, s.CompareSecond);
        else
            ShowGraph(f, kNoSubject, kNoSubject);
        return true;
    }
    case FlowState::GraphResultsQuestion:
    case FlowState::PairChoice:
        ShowGraph(f, kNoSubject, kNoSubject);
        return true;
    default:
        // A group experiment that is still running already counts as having
        // results; its panels and the trial's drawing stay as they are.
        return ResultsReady(s.Params.groupForm(), s.SubjectNo);
    }
}
