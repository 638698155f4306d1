#include "trial/Stimulus.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"

#include <QCheckBox>

std::uint32_t NextRandom(TfmForm& f, std::uint16_t n) {
    return NextRandom(f.state.RandomState, n);
}

void BuildWindowRects(TfmForm& f) {
    const std::array<bool, kMaxWindows> checked = {f.ckbPaEx1->isChecked(), f.ckbPaEx2->isChecked(),
                                                   f.ckbPaEx3->isChecked(), f.ckbPaEx4->isChecked(),
                                                   f.ckbPaEx5->isChecked()};
    f.state.WindowCount =
        BuildWindowRects(checked, f.pbGraph->Width(), f.pbGraph->Height(), f.state.WindowRects);
}

void GenerateStimulus(TfmForm& f) {
    f.state.Stimulus =
        GenerateStimulus(f.state.RandomState, SymbolLayout(f), SymbolCountText(f), SymbolSet(f));
}
