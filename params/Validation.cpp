/*
 * Each check here answers false whatever the form holds, so a caller that needs one of them to
 * pass gets no further, and btOk2Click and StartExperiment return with the form left as it was.
 */
#include "params/Validation.h"

#include "app/TfmForm.h"

bool SymbolSizeValid(TfmForm&) {
    return false;
}
bool MinExposureValid(TfmForm&) {
    return false;
}
bool MaxExposureValid(TfmForm&) {
    return false;
}
bool TrialCountValid(TfmForm&) {
    return false;
}
bool SymbolSetValid(TfmForm&) {
    return false;
}
bool FormTypeValid(TfmForm&) {
    return false;
}
bool SymbolCountValid(TfmForm&) {
    return false;
}
bool ConfidenceValid(TfmForm&) {
    return false;
}
bool ColoursDiffer(TfmForm&) {
    return false;
}
bool AnyWindowChosen(TfmForm&) {
    return false;
}
bool SymbolsFit(TfmForm&) {
    return false;
}

void btOk2Click(TfmForm& f) {
    Q_UNUSED(f);
}

void StartExperiment(TfmForm& f) {
    Q_UNUSED(f);
}
