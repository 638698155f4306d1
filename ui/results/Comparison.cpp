#include "results/Comparison.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"
#include "platform/MessageBox.h"
#include "results/ComparisonTest.h"

bool SeriesAreSame(TfmForm& f) {
    return FirstDisagreeingStep(f.state.ResultMatrix, MinStep(f), MaxStep(f), TrialsPerStep(f),
                                ConfidenceFactor(ConfidenceText(f))) == 0;
}

void ShowComparisonConclusion(TfmForm& f) {
    const QString agreement = AgreementText();
    const QString difference = DifferenceText();
    ShowMessage(SeriesAreSame(f) ? agreement : difference);
}
