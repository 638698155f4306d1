#pragma once

#include <QString>

#include <cstdint>

// Rules on the parameter texts that every reader shares.

// Layouts of one row or one column of symbols, whose count the operator chooses.
bool IsRowOrColumn(const QString& layout);

// The exposure step of an exposure in milliseconds (integer division by 55).
std::int32_t ExposureStepOf(std::int32_t milliseconds);

// Points of the symbol font for symbol size s, 4 * s + 5. Any 32-bit size is
// representable; the pixel height drawn is clamped by the font layer.
constexpr long long SymbolFontSize(std::int32_t symbolSize) {
    return 4LL * symbolSize + 5;
}

// Whether a row or column of count symbols, each textWidth x textHeight
// pixels, fits into a window of half the w x h work area: the share of one
// symbol, rounded half to even, must exceed the symbol's extent. Other
// layouts always fit. A count below 1 never fits.
bool SymbolsFitExtent(const QString& layout, int count, int w, int h, int textWidth,
                      int textHeight);
