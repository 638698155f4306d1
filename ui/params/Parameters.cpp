/*
 * Reads the parameter controls held by TfmForm and makes the symbol's font from sizes and colours.
 * TypedParameters gathers the input as it stands, without checking it. Both SymbolFont overloads
 * end in SymbolFontAt, so MeasureSymbol measures with the same face and weight they give for
 * drawing.
 */
#include "params/Parameters.h"

#include "app/TfmForm.h"
#include "params/ParameterTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

ParameterInputs TypedParameters(const TfmForm& f) {
    ParameterInputs in;
    in.form = f.rbFoEx2->isChecked() ? ExperimentForm::Group : ExperimentForm::Individual;
    // Filled by position, cbPaEx1 first and cbPaEx8 last; a changed order would put a text in
    // another parameter's place.
    in.texts = {TypedSymbolSize(f),       f.cbPaEx2->currentText(), f.cbPaEx3->currentText(),
                f.cbPaEx4->currentText(), f.cbPaEx5->currentText(), f.cbPaEx6->currentText(),
                f.cbPaEx7->currentText(), f.cbPaEx8->currentText()};
    in.backgroundColour = f.cgCv1.Color.rgba();
    in.windowColour = f.cgCv2.Color.rgba();
    in.symbolColour = f.cgCv3.Color.rgba();
    in.windows = {f.ckbPaEx1->isChecked(), f.ckbPaEx2->isChecked(), f.ckbPaEx3->isChecked(),
                  f.ckbPaEx4->isChecked(), f.ckbPaEx5->isChecked()};
    in.workWidth = f.pbGraph->Width();
    in.workHeight = f.pbGraph->Height();
    return in;
}

QString TypedSymbolSize(const TfmForm& f) {
    return f.cbPaEx1->currentText();
}

bool TypedRowOrColumn(const TfmForm& f) {
    // A text that yields no layout leaves the optional empty, and the answer is then false.
    const std::optional<LayoutKind> layout = ChoiceByText(LayoutTable(), f.cbPaEx6->currentText());
    return layout && IsRowOrColumn(*layout);
}

TFont SymbolFontAt(long long points, const QColor& colour) {
    TFont font;
    font.Name = QStringLiteral("Courier");
    font.Color = colour;
    font.Bold = true;
    font.Size = points;
    return font;
}

// The symbol size is not a point size: SymbolFontSize converts it first.
TFont SymbolFont(std::int32_t symbolSize, const QColor& symbolColour) {
    return SymbolFontAt(SymbolFontSize(symbolSize), symbolColour);
}

TFont SymbolFont(const ExperimentParameters& p) {
    return SymbolFont(p.symbolSize, ColourOf(p.symbolColour));
}

// White has no bearing on the result, as colour does not change the extent of a text.
SymbolExtent MeasureSymbol(std::int32_t symbolSize) {
    TCanvas probe;
    probe.Font = SymbolFont(symbolSize, Qt::white);
    const QString symbol = QStringLiteral("#");
    return {probe.TextWidth(symbol), probe.TextHeight(symbol)};
}

// The way back from the rgba() values that TypedParameters stores; fromRgba keeps the alpha part
// too.
QColor ColourOf(StoredColour colour) {
    return QColor::fromRgba(colour);
}

QList<QWidget*> ParameterControls(const TfmForm& f) {
    return {f.cbPaEx1,  f.cbPaEx2, f.cbPaEx3,  f.cbPaEx4,  f.cbPaEx5,  f.cbPaEx6,
            f.cbPaEx7,  f.cbPaEx8, f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4,
            f.ckbPaEx5, f.btCv1,   f.btCv2,    f.btCv3,    f.btOk2,    f.btClose2};
}
