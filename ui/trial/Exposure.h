#pragma once

#include "platform/ThreadPriority.h"
#include "state/ExperimentState.h"

#include <cstdint>
#include <functional>
#include <optional>

class PicturePresenter;
class TTimer;

// What an exposure is given besides its presenter, timer and state.
struct ExposureSeams {
    // Runs just after the onset, inside the exposure (tests: a fault thrown
    // there must leave nothing of the exposure behind; a stall there must
    // not show the stimulus longer than the screen did).
    std::function<void()> afterOnset;
    // Whether the presenting thread runs raised while the exposure lives
    // (the exposure benchmark compares both).
    bool raisePriority = true;
};

// One exposure, from the moment its stimulus is put on screen to its blank,
// and the one place that knows how it went. While it lives the presenting
// thread runs raised, whatever ends it: the blank, an error thrown on the
// way, or the window going away with it. The work area shows the stimulus
// through any repaint meanwhile.
class Exposure {
public:
    // Before the stimulus is drawn: frame locked, the blank is queued with
    // the onset for the step's whole frames.
    Exposure(PicturePresenter& presenter, TTimer& timer, ExperimentState& state,
             ExposureSeams seams = {});
    ~Exposure();
    Exposure(const Exposure&) = delete;
    Exposure& operator=(const Exposure&) = delete;

    // Once the stimulus is on screen: the exposure counts from here.
    void Started();
    // Shows the blank; the exposure as the screen showed it, with its outcome.
    TrueExposure End();

private:
    // The standard error output hears of a failure once.
    void report();

    PicturePresenter& m_presenter;
    TTimer& m_timer;
    ExperimentState& m_state;
    ExposureSeams m_seams;
    std::optional<ThreadPriority::Scope> m_raised;
    std::int64_t m_frames = 0;
    bool m_toldConnection = false;
};
