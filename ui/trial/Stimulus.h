#pragma once

#include "state/ExperimentState.h"
#include "trial/StimulusGenerator.h"

#include <cstdint>

// The generator, the windows and the stimulus of an experiment, with the
// parameters of its series.
std::uint32_t NextRandom(ExperimentState& s, std::uint16_t n);
// The windows of a work area of w x h pixels.
void BuildWindowRects(ExperimentState& s, int w, int h);
void GenerateStimulus(ExperimentState& s);
