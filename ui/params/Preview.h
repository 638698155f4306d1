#pragma once

#include <QColor>

#include <cstdint>

class TCanvas;

// The preview on a w x h canvas: the black area, the centre window in the
// background colour and "#" on a cell of the window colour, centred in the
// whole area. Leaves the canvas carrying the symbol font.
void DrawPreview(TCanvas& canvas, int w, int h, const QColor& background,
                 const QColor& windowColour, const QColor& symbolColour, std::int32_t symbolSize);
// The whole area black, as at the start of a series.
void DrawBlackArea(TCanvas& canvas, int w, int h);
