#pragma once

#include "state/ExperimentState.h"
#include "trial/StimulusLayout.h"

#include <cstdint>

class PicturePresenter;
class TPaintBox;

// The stimulus drawn ahead in window R of the paint box and put on screen in
// one piece over the black area.
void DrawStimulus(TPaintBox& box, const ExperimentState& s, TRect R);

// At the start of a series: frame-locked exposures where the window system
// presents on frame boundaries and the screen reports its refresh rate,
// timed ones otherwise (see FrameLock.h), unless `request` forces one; the
// series' record starts empty.
void ChooseExposurePath(PicturePresenter& presenter, ExperimentState& s,
                        ExposurePathRequest request);
// At the end of a series: a line on the standard error output when a
// frame-locked exposure missed its frame.
void ReportMissedFrames(const ExperimentState& s);

// The timer interval of an exposure step: step ticks of 55 ms, as a 16-bit product.
std::int16_t ExposureInterval(std::int16_t step);
