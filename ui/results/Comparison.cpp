#include "results/Comparison.h"

#include "app/TfmForm.h"
#include "platform/MessageBox.h"
#include "results/ComparisonTest.h"

bool SeriesAreSame(TfmForm& f) {
    return SeriesAgree(f.state.ResultMatrix, f.state.Params);
}

void ShowComparisonConclusion(TfmForm& f) {
    ShowMessage(ConclusionText(f.state.ResultMatrix, f.state.Params));
}
