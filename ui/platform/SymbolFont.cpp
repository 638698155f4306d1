/*
 * Builds the symbol font along one chain, from parameters to symbol size to points, so that
 * MeasureSymbol() measures in the same font the drawing code is handed.
 */
#include "platform/SymbolFont.h"

#include "params/ParameterRules.h"

TFont SymbolFontAt(long long points, const QColor& colour) {
    TFont font;
    font.Name = QStringLiteral("Courier");
    font.Color = colour;
    font.Bold = true;
    font.Size = points;
    return font;
}

TFont SymbolFont(std::int32_t symbolSize, const QColor& symbolColour) {
    return SymbolFontAt(SymbolFontSize(symbolSize), symbolColour);
}

TFont SymbolFont(const ExperimentParameters& p) {
    return SymbolFont(p.symbolSize, ColourOf(p.symbolColour));
}

SymbolExtent MeasureSymbol(std::int32_t symbolSize) {
    TCanvas probe;
    // The colour has no bearing on the extent; the font merely needs one.
    probe.Font = SymbolFont(symbolSize, Qt::white);
    const QString symbol = QStringLiteral("#");
    return {probe.TextWidth(symbol), probe.TextHeight(symbol)};
}

QColor ColourOf(StoredColour colour) {
    return QColor::fromRgba(colour);
}
