#pragma once

#include <string_view>

// How one exposure, onset to blank, went on the screen.
enum class ExposureOutcome {
    Ok,
    MissedFrame,           // frame-locked: more than half a frame off its target
    Late,                  // an edge came later than asked for
    WindowNotVisible,      // unmapped, minimised or fully covered
    DisplayConnectionLost, // the presenting connection failed; the series goes on through Qt
};

// The outcome as the trial journal writes it.
constexpr std::string_view OutcomeText(ExposureOutcome outcome) {
    switch (outcome) {
    case ExposureOutcome::Ok:
        return "ok";
    case ExposureOutcome::MissedFrame:
        return "missed frame";
    case ExposureOutcome::Late:
        return "late";
    case ExposureOutcome::WindowNotVisible:
        return "window not visible";
    case ExposureOutcome::DisplayConnectionLost:
        return "display connection lost";
    }
    return "ok";
}
