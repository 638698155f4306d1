#pragma once

// The stimulus' symbols as drawn: their font at a symbol size, their extent
// in it, and a stored colour as a colour to draw with.

#include "params/ExperimentParameters.h"
#include "params/ParameterReader.h"
#include "platform/Canvas.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

// "Courier", bold, in the given colour, at the given points.
TFont SymbolFontAt(long long points, const QColor& colour);
// The symbol font of a symbol size.
TFont SymbolFont(std::int32_t symbolSize, const QColor& symbolColour);
TFont SymbolFont(const ExperimentParameters& p);
// "#" in the symbol font of a symbol size.
SymbolExtent MeasureSymbol(std::int32_t symbolSize);

QColor ColourOf(StoredColour colour);
