#pragma once

class TfmForm;

// The tests between what the operator typed and the trial engine, each on
// its own, and the start of a series.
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

// Reads and tests the panel once; what it accepts is the series' value.
void btOk2Click(TfmForm& f);
void StartExperiment(TfmForm& f);
