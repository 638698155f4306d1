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

// Whether an exposure is on screen, from its onset to its blank.
bool ExposureRunning(const TfmForm& f);
// For tests: runs inside every exposure, just after its onset, where a fault
// thrown must leave nothing of the exposure behind.
void SetFaultInExposure(std::function<void()> fault);

// At the start of a series: frame-locked exposures where the window system
// presents on frame boundaries and the screen reports its refresh rate,
// timed ones otherwise (see FrameLock.h); the series' record starts empty.
void ChooseExposurePath(TfmForm& f);
// At the end of a series: a line on the standard error output when a
// frame-locked exposure missed its frame.
void ReportMissedFrames(const TfmForm& f);
// Which path ChooseExposurePath() takes: the program's own choice unless a
// test or the benchmark forces one.
void SetExposurePathRequest(ExposurePathRequest request);

// The timer interval of an exposure step: step ticks of 55 ms, as a 16-bit product.
std::int16_t ExposureInterval(std::int16_t step);
