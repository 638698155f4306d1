#pragma once

#include "trial/FrameLock.h"

#include <functional>

class ExperimentController;
struct WindowOptions;

// perception --check-timing: the program's window on the current display,
// exposures of every step through the same handlers and the same choice of
// path as an experiment, and a report on standard output. Needs the
// application; returns the exit status (0 all within bounds, 1 otherwise).
// The window is set up as `options` say, but for what the check itself
// decides: no box shown, the path of CheckPathRequest().
int RunTimingCheck(int trials, WindowOptions options);

// The check's exposures in a window that is on screen: a series started with
// the default parameters, then `trials` exposures of each step 1..18, each
// ended by the exposure timer, the answer never scored. `afterEach` runs when
// an exposure's record is in the state's Exposures. False when an exposure did
// not end or the series did not start; the reason is on standard error.
struct CheckRun {
    bool completed = false;
    ExposurePath chosen = ExposurePath::Timed; // at the series' start
};
CheckRun RunCheckExposures(ExperimentController& experiment, int trials,
                           const std::function<void()>& afterEach = {});

// The path the check asks for: PERCEPTION_EXPOSURE_PATH=frame-locked or
// timed forces one (for tests on servers that report no refresh rate);
// unset, the program's own choice.
ExposurePathRequest CheckPathRequest();
