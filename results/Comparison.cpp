/*
 * Both confidence bounds come out as 0 for any row and step, SeriesAreSame answers false, and
 * ShowComparisonConclusion leaves the form unchanged.
 */
#include "results/Comparison.h"

#include "app/TfmForm.h"

double ConfidenceUpper(TfmForm& f, std::int16_t Row, std::int16_t Step) {
    Q_UNUSED(f);
    Q_UNUSED(Row);
    Q_UNUSED(Step);
    return 0;
}

double ConfidenceLower(TfmForm& f, std::int16_t Row, std::int16_t Step) {
    Q_UNUSED(f);
    Q_UNUSED(Row);
    Q_UNUSED(Step);
    return 0;
}

bool SeriesAreSame(TfmForm& f) {
    Q_UNUSED(f);
    return false;
}

void ShowComparisonConclusion(TfmForm& f) {
    Q_UNUSED(f);
}
