#include "params/Validation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "params/Preview.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "results/Journal.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <initializer_list>

namespace {
bool oneOf(const QString& text, std::initializer_list<const char16_t*> accepted) {
    for (const char16_t* literal : accepted)
        if (text == QStringView(literal))
            return true;
    return false;
}

// A typed text that does not convert is simply not acceptable.
template <typename Accept> bool integerText(const QString& text, Accept accept) {
    const std::optional<std::int32_t> value = TryStrToInt(text);
    return value && accept(*value);
}

bool exposureText(const QString& text) {
    return integerText(text, [](std::int32_t ms) {
        return ms % kTimerTickMs == 0 && ms >= kTimerTickMs &&
               ms <= kMaxExposureStep * kTimerTickMs;
    });
}
} // namespace

bool SymbolSizeValid(TfmForm& f) {
    return oneOf(f.cbPaEx1->currentText(), {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"});
}

bool MinExposureValid(TfmForm& f) {
    return exposureText(f.cbPaEx2->currentText());
}

bool MaxExposureValid(TfmForm& f) {
    return exposureText(f.cbPaEx3->currentText());
}

bool TrialCountValid(TfmForm& f) {
    return integerText(f.cbPaEx4->currentText(),
                       [](std::int32_t n) { return (n >= 2 && n <= 10) || n == 20; });
}

bool SymbolSetValid(TfmForm& f) {
    return oneOf(f.cbPaEx5->currentText(), {u"Цифры", u"Буквы", u"Циф. и бук.", u"Все символы"});
}

bool FormTypeValid(TfmForm& f) {
    return oneOf(f.cbPaEx6->currentText(), {u"Матрица", u"Крест", u"Строка", u"Столбец"});
}

bool SymbolCountValid(TfmForm& f) {
    return integerText(f.cbPaEx7->currentText(), [](std::int32_t n) { return n >= 1 && n <= 9; });
}

bool ConfidenceValid(TfmForm& f) {
    return oneOf(f.cbPaEx8->currentText(), {u"0,6827", u"0,9000", u"0,9545", u"0,9900", u"0,9973"});
}

bool ColoursDiffer(TfmForm& f) {
    return f.cgCv2.Color.rgba() != f.cgCv3.Color.rgba();
}

bool AnyWindowChosen(TfmForm& f) {
    for (const QCheckBox* box : {f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5})
        if (box->isChecked())
            return true;
    return false;
}

bool SymbolsFit(TfmForm& f) {
    if (!RowOrColumnLayout(f))
        return true;
    // Measured in the font the preview left on the canvas: the symbol font.
    const TCanvas& canvas = f.pbGraph->Canvas();
    const QString symbol = QStringLiteral("#");
    return SymbolsFitExtent(SymbolLayout(f), StrToInt(SymbolCountText(f)), f.pbGraph->Width(),
                            f.pbGraph->Height(), canvas.TextWidth(symbol),
                            canvas.TextHeight(symbol));
}

void btOk2Click(TfmForm& f) {
    const auto refuse = [](const char16_t* message) { ShowMessage(QString::fromUtf16(message)); };
    if (!SymbolSizeValid(f))
        return refuse(u"Размер символа некорректен.");
    if (!MinExposureValid(f))
        return refuse(u"Минимальная экспозиция некорректна.");
    if (!MaxExposureValid(f))
        return refuse(u"Максимальная экспозиция некорректна.");
    // Both convert: the two tests above proved it.
    if (MinExposure(f) > MaxExposure(f))
        return refuse(u"Соотношение экспозиций некорректно.");
    if (!TrialCountValid(f))
        return refuse(u"Количество опытов некорректно.");
    if (!SymbolSetValid(f))
        return refuse(u"Набор символов некорректен.");
    if (!FormTypeValid(f))
        return refuse(u"Тип формуляра некорректен.");
    if (!SymbolCountValid(f))
        return refuse(u"Число символов некорректно.");
    if (!ConfidenceValid(f))
        return refuse(u"Доверительная вероятность некорректна.");
    if (!ColoursDiffer(f))
        return refuse(u"Цвет фона совпадает с цветом окна.");
    if (!AnyWindowChosen(f))
        return refuse(u"Выберете хотя бы одно окно.");
    if (!SymbolsFit(f))
        return refuse(u"Слишком много больших символов.");
    LockParameters(f);
    StartExperiment(f);
}

void StartExperiment(TfmForm& f) {
    ExperimentState& s = f.state;
    s.SeriesEnd = 1;
    if (s.SubjectNo == 0)
        for (auto& row : s.ResultMatrix)
            for (int step = 1; step <= kMaxExposureStep; ++step)
                row[step] = 0.0;
    BuildWindowRects(f);
    s.ExposureStep = static_cast<std::int16_t>(MinStep(f));
    s.TrialNo = 0;
    JournalSeriesStarts(f);
    ChooseExposurePath(f);
    EnterState(f, FlowState::Ready);
}
