/*
 * Paints the parameter preview in layers, each over the last, so the order of the calls decides
 * what stays visible.
 */
#include "params/Preview.h"

#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "platform/SymbolFont.h"

namespace {
const QString kSymbol = QStringLiteral("#");
} // namespace

void DrawPreview(TCanvas& canvas, int w, int h, const QColor& background,
                 const QColor& windowColour, const QColor& symbolColour, std::int32_t symbolSize) {
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, w, h);
    canvas.Brush.Color = background;
    // With w = 200 the window runs from 50 to 150, half the width and centred.
    canvas.Rectangle(int(Round(w / 4.0)), int(Round(h / 4.0)), int(Round(3.0 * w / 4.0)),
                     int(Round(3.0 * h / 4.0)));
    canvas.Brush.Color = windowColour;
    canvas.Font = SymbolFont(symbolSize, symbolColour);
    // Measured after the font is set, since the canvas measures with its current Font.
    const int tw = canvas.TextWidth(kSymbol);
    const int th = canvas.TextHeight(kSymbol);
    canvas.TextOut((w - tw) / 2, (h - th) / 2, kSymbol);
}

void DrawBlackArea(TCanvas& canvas, int w, int h) {
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, w, h);
}
