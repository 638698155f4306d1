#pragma once

#include "state/ExposureOutcome.h"

#include <cstdint>

// What an experiment keeps of how its exposures reached the screen.

// Frames per second as a fraction, exact for the modes a screen reports
// (pixel clock over pixels per frame).
struct RefreshRate {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
    double hertz() const { return denominator ? double(numerator) / double(denominator) : 0; }
    double periodMs() const {
        return numerator ? 1000.0 * double(denominator) / double(numerator) : 0;
    }
};

// How the exposures of a series are shown.
enum class ExposurePath { Timed, FrameLocked };
// What is asked for: the program's own choice, or one path (tests and the
// benchmark force either).
enum class ExposurePathRequest { Automatic, Timed, FrameLocked };

// One exposure as the screen showed it.
struct TrueExposure {
    std::int16_t step = 0;
    std::int64_t frames = 0; // 0 where it was timed, not frame-locked
    double lengthMs = 0;     // from onset to blank, as the window system reported them
    ExposureOutcome outcome = ExposureOutcome::Ok;
};
