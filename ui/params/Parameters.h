#pragma once

#include "params/ParameterRules.h"
#include "platform/Canvas.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

class QWidget;
class TfmForm;

// The one reader of the parameters. Each is read from its control at the
// moment it is asked for; a series locks the controls, so every reading during
// it agrees. Numbers convert without a guard (EConvertError on a text that is
// no integer): the validation has accepted them before any series.
QString SymbolSizeText(const TfmForm& f);
std::int32_t SymbolSize(const TfmForm& f);
std::int32_t MinExposure(const TfmForm& f); // milliseconds
std::int32_t MaxExposure(const TfmForm& f);
std::int32_t MinStep(const TfmForm& f);
std::int32_t MaxStep(const TfmForm& f);
std::int32_t TrialsPerStep(const TfmForm& f);
QString SymbolSet(const TfmForm& f);
QString SymbolLayout(const TfmForm& f);
bool RowOrColumnLayout(const TfmForm& f);
QString SymbolCountText(const TfmForm& f);
QString ConfidenceText(const TfmForm& f);
bool GroupForm(const TfmForm& f);

// "Courier", bold, in the symbol colour, at the given points.
TFont SymbolFontAt(long long points, const QColor& symbolColour);
// The symbol font at the symbol size of cbPaEx1.
TFont SymbolFont(const TfmForm& f);

// Every control of the parameter panel, as a series locks them.
QList<QWidget*> ParameterControls(const TfmForm& f);
