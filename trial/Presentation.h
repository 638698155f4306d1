#pragma once

#include "app/ExperimentState.h"
#include "trial/StimulusLayout.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class TfmForm;

// A trial: the stimulus drawn in a random window, the exposure, the blank.
void btOk3Click(TfmForm& f);
void DrawStimulus(TfmForm& f, TRect R);
void tmExpTimer(TfmForm& f);

// The timer interval of an exposure step: step ticks of 55 ms, as a 16-bit product.
std::int16_t ExposureInterval(std::int16_t step);
