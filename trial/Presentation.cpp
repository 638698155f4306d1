#include "trial/Presentation.h"

#include "app/TfmForm.h"

void btOk3Click(TfmForm& f) {
    Q_UNUSED(f);
}

void DrawStimulus(TfmForm& f, TRect R) {
    Q_UNUSED(f);
    Q_UNUSED(R);
}

void tmExpTimer(TfmForm& f) {
    Q_UNUSED(f);
}
