#pragma once

#include "app/ExperimentState.h"

class TfmForm;

// A trial: the stimulus drawn in a random window, the exposure, the blank.
void btOk3Click(TfmForm& f);
void DrawStimulus(TfmForm& f, TRect R);
void tmExpTimer(TfmForm& f);
