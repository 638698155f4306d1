#include "results/Comparison.h"

#include "params/ParameterRules.h"
#include "shown/AdaptiveRows.h"

bool SeriesAreSame(const ExperimentState& results) {
    const ExperimentParameters& p = results.Params;
    return FirstDisagreeingStep(results.ResultMatrix, MinStep(p), MaxStep(p), p.trialsPerStep,
                                p.confidenceFactor) == 0;
}

QString ComparisonConclusion(const ExperimentState& results) {
    const QString agreement = AgreementText();
    const QString difference = DifferenceText();
    return SeriesAreSame(results) ? agreement : difference;
}

QString ComparisonConclusion(const ShownResults& shown) {
    return VerdictText(VerdictOf(shown));
}
