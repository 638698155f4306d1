#include "results/Comparison.h"

#include "app/TfmForm.h"
#include "params/ParameterRules.h"
#include "platform/MessageBox.h"
#include "results/ComparisonTest.h"

bool SeriesAreSame(TfmForm& f) {
    const ExperimentParameters& p = f.state.Params;
    return FirstDisagreeingStep(f.state.ResultMatrix, MinStep(p), MaxStep(p), p.trialsPerStep,
                                p.confidenceFactor) == 0;
}

void ShowComparisonConclusion(TfmForm& f) {
    const QString agreement = AgreementText();
    const QString difference = DifferenceText();
    ShowMessage(SeriesAreSame(f) ? agreement : difference);
}
