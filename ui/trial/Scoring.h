#pragma once

#include "params/ExperimentParameters.h"
#include "trial/AnswerCount.h"

class TCanvas;

// The verdict on an answer, "ПРАВИЛЬНО" or "НЕПРАВИЛЬНО", in the middle of a
// w x h work area, in the series' colours.
void WriteVerdict(TCanvas& canvas, int w, int h, const ExperimentParameters& p, bool right);
