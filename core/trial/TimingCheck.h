#pragma once

#include "trial/FrameLock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The timing check of a lab PC's screen: exposures of every step shown as an
// experiment shows them, each judged against the bound its path promises.

// The bound an exposure is judged by: its frames' (FrameBound) where it was
// frame-locked, its step's (TimedBound) where timed.
ExposureBound BoundOf(const TrueExposure& exposure, RefreshRate rate);
// Within its bound (the bound included) and shown without a fault.
bool WithinBound(const TrueExposure& exposure, RefreshRate rate);

// One step's exposures: their median length and the one furthest from the
// target, and how many missed the bound.
struct StepTiming {
    int step = 0;
    int nominalMs = 0;
    std::int64_t frames = 0; // 0 where timed
    int count = 0;
    double medianMs = 0;
    double worstMs = 0;
    int missed = 0;
};
// The steps in the order of their first exposure.
std::vector<StepTiming> SummariseSteps(const std::vector<TrueExposure>& exposures,
                                       RefreshRate rate);

struct TimingVerdict {
    bool passed = false;
    int exposures = 0;
    int missed = 0;
    std::string line; // the last line of the report
};
// Passed when there were exposures, each within its bound, and a series
// chosen to be frame-locked stayed so.
TimingVerdict JudgeTiming(const std::vector<TrueExposure>& exposures, ExposurePath chosen,
                          ExposurePath final, RefreshRate rate);

// The X server the window is on, as the check reports it.
struct DisplayStack {
    bool x11 = false; // false: the toolkit's platform is named instead
    std::string platform;
    std::string vendor;
    std::uint32_t release = 0;
    bool xwayland = false;
    std::optional<std::string> compositor; // the owner of _NET_WM_CM_S0, when one owns it
};
// An X server's release number as its version: 12101007 is 1.21.1.7.
std::string XServerVersionText(std::uint32_t release);

// The whole report: the display, the path, a row per step, the verdict.
std::string TimingReportText(const DisplayStack& display, ExposurePath chosen, RefreshRate rate,
                             const std::vector<StepTiming>& steps, const TimingVerdict& verdict);
