#pragma once
// The steps of an adaptive run for the timed phases: each trial's step is
// chosen from the answers before it by the flow's own adaptive series
// (AdaptiveSeries, QUEST+), the answers drawn from a simulated observer. The
// choice is made between trials, never inside an exposure.

#include "adaptive/AdaptiveCount.h"
#include "state/ExperimentState.h"

#include <gsl/gsl_rng.h>

#include <memory>

namespace bench {

class AdaptiveSteps {
public:
    // Series of the parameters' steps and adaptiveTrials, a new one started
    // when one is done; the observer (t50 300 ms, sigma 0.4, lapses 2 %, the
    // parameters' guess rate) answers from GSL's mt19937 seeded with `seed`.
    AdaptiveSteps(const ExperimentParameters& params, unsigned long seed);

    // A new series, as a new subject's (the current one if it has no trial yet).
    void restart();

    int step() const { return m_state.ExposureStep; }
    // The observer's answer at step() counted and the next step chosen;
    // returns how long the count and the choice took, in ms.
    double answer();

    int seriesStarted() const { return m_series; }
    int seriesTrials() const { return m_params.adaptiveTrials; }

private:
    ExperimentParameters m_params;
    std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> m_rng;
    // The benchmark's own, apart from the window's.
    ExperimentState m_state;
    AdaptiveSeries m_adaptive;
    int m_done = 0;
    int m_series = 0;
};

} // namespace bench
