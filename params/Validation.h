#pragma once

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

// Whether a row or column of count symbols, each textWidth x textHeight
// pixels, fits into a window of half the w x h work area: the share of one
// symbol, rounded half to even, must exceed the symbol's extent. Other
// layouts always fit. A count below 1 never fits.
bool SymbolsFitExtent(const QString& layout, int count, int w, int h, int textWidth,
                      int textHeight);

void btOk2Click(TfmForm& f);
void StartExperiment(TfmForm& f);
