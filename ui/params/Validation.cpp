/*
 * Answers questions about the typed parameters, always with the same function for measuring the
 * symbol. The single checks go through one local helper to Passes, while the full reading goes to
 * ReadParameters. No result is kept between calls.
 */
#include "params/Validation.h"

#include "platform/SymbolFont.h"

namespace {
// The one place that pairs a single test with MeasureSymbol, so the wrappers below cannot differ
// in how they measure.
bool passes(const ParameterInputs& typed, ParameterTest test) {
    return Passes(test, typed, MeasureSymbol);
}
} // namespace

bool SymbolSizeValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::SymbolSize);
}

bool MinExposureValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::MinExposure);
}

bool MaxExposureValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::MaxExposure);
}

bool TrialCountValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::TrialCount);
}

bool SymbolSetValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::SymbolSet);
}

// Runs the test called Layout; the two names differ.
bool FormTypeValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::Layout);
}

bool SymbolCountValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::SymbolCount);
}

bool ConfidenceValid(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::Confidence);
}

bool ColoursDiffer(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::Colours);
}

bool AnyWindowChosen(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::Windows);
}

bool SymbolsFit(const ParameterInputs& typed) {
    return passes(typed, ParameterTest::Fit);
}

ParameterReading ReadTypedParameters(const ParameterInputs& typed) {
    return ReadParameters(typed, MeasureSymbol);
}
