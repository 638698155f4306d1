#pragma once

#include "params/ExperimentParameters.h"

#include <cstdint>

// Rules on the parameters that every reader shares.

// The exposure step of an exposure in milliseconds (integer division by 55).
std::int32_t ExposureStepOf(std::int32_t milliseconds);
// The nominal exposure of a step in milliseconds: step x 55.
std::int32_t ExposureMsOf(std::int32_t step);

// The first and the last exposure step of a series, and how many steps it has.
std::int32_t MinStep(const ExperimentParameters& p);
std::int32_t MaxStep(const ExperimentParameters& p);
std::int32_t StepCount(const ExperimentParameters& p);

// Points of the symbol font for symbol size s, 4 * s + 5. Any 32-bit size is
// representable; the pixel height drawn is clamped by the font layer.
constexpr long long SymbolFontSize(std::int32_t symbolSize) {
    return 4LL * symbolSize + 5;
}

// How many symbols a stimulus of the layout has: 4 for the matrix, 5 for the
// cross, the chosen count for a row or a column.
std::int32_t StimulusLength(LayoutKind layout, std::int32_t symbolCount);

// Whether a row or column of count symbols, each textWidth x textHeight
// pixels, fits into a window of half the w x h work area: the share of one
// symbol, rounded half to even, must exceed the symbol's extent. Other
// layouts always fit. A count below 1 never fits.
bool SymbolsFitExtent(LayoutKind layout, int count, int w, int h, int textWidth, int textHeight);
