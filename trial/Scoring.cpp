#include "trial/Scoring.h"

#include "app/TfmForm.h"

void ScoreAnswer(TfmForm& f, bool announce) {
    Q_UNUSED(f);
    Q_UNUSED(announce);
}

void btOk5Click(TfmForm& f) {
    Q_UNUSED(f);
}

void OnKeyDown(TfmForm& f, int key) {
    Q_UNUSED(f);
    Q_UNUSED(key);
}
