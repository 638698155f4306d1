#pragma once

#include "state/TrueExposure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A screen shows a picture only for a whole number of its frames. Where the
// window system presents on frame boundaries and tells when each frame
// reached the screen, an exposure is shown for the nearest whole number of
// frames, onset and blank each at one refresh, and its true length is known.

// The whole number of frames nearest to an exposure; a tie goes to the
// longer. Never less than one frame.
std::int64_t TargetFrames(std::int64_t exposureMs, RefreshRate rate);

// Frame-locked where presentation on frames is offered and, unless it is
// forced, the screen reports its refresh rate; otherwise timed.
ExposurePath ChooseExposurePath(ExposurePathRequest request, bool presentOffered,
                                std::optional<RefreshRate> reportedRate);

// What an exposure should have lasted and how far off it may be.
struct ExposureBound {
    double targetMs = 0;
    double toleranceMs = 0;
};
// A frame-locked one: its target frames, give or take half a frame.
ExposureBound FrameBound(std::int64_t frames, RefreshRate rate);
// How far a timed exposure may be off its nominal length: a blank later
// than this is late; the timing check allows as much either way.
constexpr double kTimedToleranceMs = 1.0;
// A timed one: its step's ticks of 55 ms, give or take kTimedToleranceMs.
ExposureBound TimedBound(std::int16_t step);

// A frame-locked exposure more than half a frame off its target frames.
bool MissedFrame(const TrueExposure& exposure, RefreshRate rate);

// What the window system told of one exposure besides its length.
struct ExposureEvidence {
    bool hidden = false;         // an edge could not be seen: window unmapped, minimised, covered
    bool edgeLate = false;       // an edge presented after its frame, or given up on
    bool connectionLost = false; // the connection pictures go through failed meanwhile
};
// The outcome of an exposure, the first that applies of: the connection
// lost, the window not visible, late, a missed frame; ok otherwise.
ExposureOutcome JudgeExposure(const TrueExposure& exposure, RefreshRate rate,
                              const ExposureEvidence& seen);

// For a frame-locked series: the exposure furthest from its target number of
// frames, when that is more than half a frame off (a frame was missed), as a
// line for the operator's log; nothing otherwise.
std::optional<std::string> MissedFrameReport(const std::vector<TrueExposure>& series,
                                             RefreshRate rate);
