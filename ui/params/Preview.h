#pragma once

#include <QColor>

#include <cstdint>

class TCanvas;
class TfmForm;

// The work area while parameters are chosen: the preview of one symbol cell,
// the colour buttons, the symbol-size and layout boxes, and the lock at the
// start of a series.
void DrawWorkArea(TfmForm& f);
void LockParameters(TfmForm& f);

void FormCreate(TfmForm& f);
void pbGraphPaint(TfmForm& f);
void cbPaEx1Change(TfmForm& f);
void cbPaEx6Change(TfmForm& f);
void btCv1Click(TfmForm& f);
void btCv2Click(TfmForm& f);
void btCv3Click(TfmForm& f);

// The preview on a w x h canvas: the black area, the centre window in the
// background colour and "#" on a cell of the window colour, centred in the
// whole area. Leaves the canvas carrying the symbol font.
void DrawPreview(TCanvas& canvas, int w, int h, const QColor& background,
                 const QColor& windowColour, const QColor& symbolColour, std::int32_t symbolSize);
