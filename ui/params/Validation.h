#pragma once

#include "params/ParameterRules.h"

#include <QString>

class TfmForm;

// The tests between what the operator typed and the trial engine, and the
// start of a series.
bool SymbolSizeValid(TfmForm& f);
bool MinExposureValid(TfmForm& f);
bool MaxExposureValid(TfmForm& f);
bool TrialCountValid(TfmForm& f);
bool SymbolSetValid(TfmForm& f);
bool FormTypeValid(TfmForm& f);
bool SymbolCountValid(TfmForm& f);
bool ConfidenceValid(TfmForm& f);
bool ColoursDiffer(TfmForm& f);
bool AnyWindowChosen(TfmForm& f);
bool SymbolsFit(TfmForm& f);

void btOk2Click(TfmForm& f);
void StartExperiment(TfmForm& f);
