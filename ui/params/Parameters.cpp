#include "params/Parameters.h"

#include "app/TfmForm.h"
#include "platform/Conversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

QString SymbolSizeText(const TfmForm& f) {
    return f.cbPaEx1->currentText();
}

std::int32_t SymbolSize(const TfmForm& f) {
    return StrToInt(SymbolSizeText(f));
}

std::int32_t MinExposure(const TfmForm& f) {
    return StrToInt(f.cbPaEx2->currentText());
}

std::int32_t MaxExposure(const TfmForm& f) {
    return StrToInt(f.cbPaEx3->currentText());
}

std::int32_t MinStep(const TfmForm& f) {
    return ExposureStepOf(MinExposure(f));
}

std::int32_t MaxStep(const TfmForm& f) {
    return ExposureStepOf(MaxExposure(f));
}

std::int32_t TrialsPerStep(const TfmForm& f) {
    return StrToInt(f.cbPaEx4->currentText());
}

QString SymbolSet(const TfmForm& f) {
    return f.cbPaEx5->currentText();
}

QString SymbolLayout(const TfmForm& f) {
    return f.cbPaEx6->currentText();
}

bool RowOrColumnLayout(const TfmForm& f) {
    return IsRowOrColumn(SymbolLayout(f));
}

QString SymbolCountText(const TfmForm& f) {
    return f.cbPaEx7->currentText();
}

QString ConfidenceText(const TfmForm& f) {
    return f.cbPaEx8->currentText();
}

bool GroupForm(const TfmForm& f) {
    return f.rbFoEx2->isChecked();
}

TFont SymbolFontAt(long long points, const QColor& symbolColour) {
    TFont font;
    font.Name = QStringLiteral("Courier");
    font.Color = symbolColour;
    font.Bold = true;
    font.Size = points;
    return font;
}

TFont SymbolFont(const TfmForm& f) {
    return SymbolFontAt(SymbolFontSize(SymbolSize(f)), f.cgCv3.Color);
}

QList<QWidget*> ParameterControls(const TfmForm& f) {
    return {f.cbPaEx1,  f.cbPaEx2, f.cbPaEx3,  f.cbPaEx4,  f.cbPaEx5,  f.cbPaEx6,
            f.cbPaEx7,  f.cbPaEx8, f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4,
            f.ckbPaEx5, f.btCv1,   f.btCv2,    f.btCv3,    f.btOk2,    f.btClose2};
}
