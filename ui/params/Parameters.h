#pragma once

#include "params/ParameterReader.h"
#include "params/ParameterRules.h"
#include "platform/Canvas.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

class QWidget;
class TfmForm;

// The one reader of the parameter panel. "Далее" reads it whole into the
// value a series keeps; before that only the preview and the enabling of the
// symbol count look at what is typed.
ParameterInputs TypedParameters(const TfmForm& f);
QString TypedSymbolSize(const TfmForm& f);
// Whether the typed layout is one of a row or a column of symbols.
bool TypedRowOrColumn(const TfmForm& f);

// "Courier", bold, in the given colour, at the given points.
TFont SymbolFontAt(long long points, const QColor& colour);
// The symbol font of a symbol size.
TFont SymbolFont(std::int32_t symbolSize, const QColor& symbolColour);
TFont SymbolFont(const ExperimentParameters& p);
// "#" in the symbol font of a symbol size.
SymbolExtent MeasureSymbol(std::int32_t symbolSize);

QColor ColourOf(StoredColour colour);

// Every control of the parameter panel, as a series locks them.
QList<QWidget*> ParameterControls(const TfmForm& f);
