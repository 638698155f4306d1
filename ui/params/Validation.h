#pragma once

#include "params/ParameterReader.h"

// The tests between what the operator typed and the trial engine, each on
// its own, over what the parameter panel holds. "Далее" makes them all at
// once, in their order (ReadParameters).
bool SymbolSizeValid(const ParameterInputs& typed);
bool MinExposureValid(const ParameterInputs& typed);
bool MaxExposureValid(const ParameterInputs& typed);
bool TrialCountValid(const ParameterInputs& typed);
bool SymbolSetValid(const ParameterInputs& typed);
bool FormTypeValid(const ParameterInputs& typed);
bool SymbolCountValid(const ParameterInputs& typed);
bool ConfidenceValid(const ParameterInputs& typed);
bool ColoursDiffer(const ParameterInputs& typed);
bool AnyWindowChosen(const ParameterInputs& typed);
bool SymbolsFit(const ParameterInputs& typed);

// All of them in their order, "#" measured in the symbol font.
ParameterReading ReadTypedParameters(const ParameterInputs& typed);
