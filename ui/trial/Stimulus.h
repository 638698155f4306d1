#pragma once

#include "trial/StimulusGenerator.h"

#include <cstdint>

class TfmForm;

// The generator, the windows and the stimulus of the experiment in the window,
// with the parameters of the series.
std::uint32_t NextRandom(TfmForm& f, std::uint16_t n);
void BuildWindowRects(TfmForm& f);
void GenerateStimulus(TfmForm& f);
