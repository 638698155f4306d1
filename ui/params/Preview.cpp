#include "params/Preview.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "results/ResultsGraph.h"

#include <QComboBox>

namespace {
const QString kSymbol = QStringLiteral("#");
const QString kFallbackSize = QStringLiteral("3");

// True while the complaint about the symbol size is on screen. The box is
// modal but paints still arrive, and each would find the same bad text and
// complain again on top of it; they draw at the size about to be put back.
bool complaining = false;

void drawPreview(TfmForm& f) {
    const QString sizeText = complaining ? kFallbackSize : TypedSymbolSize(f);
    const std::optional<std::int32_t> size = TryStrToInt(sizeText);
    if (!size) {
        complaining = true;
        ShowMessage(QStringLiteral("Слабо похоже на целое. Вы не находите?"));
        complaining = false;
        // Setting the text raises no change of the box, so this cannot loop.
        f.cbPaEx1->setEditText(kFallbackSize);
        DrawWorkArea(f);
        return;
    }
    DrawPreview(f.pbGraph->Canvas(), f.pbGraph->Width(), f.pbGraph->Height(), f.cgCv1.Color,
                f.cgCv2.Color, f.cgCv3.Color, *size);
}

void chooseColour(TfmForm& f, TColorDialog& dialog) {
    dialog.Execute();
    DrawWorkArea(f);
}
} // namespace

void DrawPreview(TCanvas& canvas, int w, int h, const QColor& background,
                 const QColor& windowColour, const QColor& symbolColour, std::int32_t symbolSize) {
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, w, h);
    canvas.Brush.Color = background;
    canvas.Rectangle(int(Round(w / 4.0)), int(Round(h / 4.0)), int(Round(3.0 * w / 4.0)),
                     int(Round(3.0 * h / 4.0)));
    canvas.Brush.Color = windowColour;
    canvas.Font = SymbolFont(symbolSize, symbolColour);
    const int tw = canvas.TextWidth(kSymbol);
    const int th = canvas.TextHeight(kSymbol);
    canvas.TextOut((w - tw) / 2, (h - th) / 2, kSymbol);
}

void DrawWorkArea(TfmForm& f) {
    if (ShowResultsInstead(f))
        return;
    drawPreview(f);
}

void LockParameters(TfmForm& f) {
    TCanvas& canvas = f.pbGraph->Canvas();
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, f.pbGraph->Width(), f.pbGraph->Height());
    for (QWidget* control : ParameterControls(f))
        control->setEnabled(false);
}

void FormCreate(TfmForm& f) {
    DrawWorkArea(f);
    ShowMessage(QStringLiteral(
        "Перед проведением лабораторной работы ознакомтесь с методическими указаниями"));
}

void pbGraphPaint(TfmForm& f) {
    DrawWorkArea(f);
}

void cbPaEx1Change(TfmForm& f) {
    DrawWorkArea(f);
}

void cbPaEx6Change(TfmForm& f) {
    f.cbPaEx7->setEnabled(TypedRowOrColumn(f));
}

void btCv1Click(TfmForm& f) {
    chooseColour(f, f.cgCv1);
}

void btCv2Click(TfmForm& f) {
    chooseColour(f, f.cgCv2);
}

void btCv3Click(TfmForm& f) {
    chooseColour(f, f.cgCv3);
}
