#pragma once
// The steps of an adaptive run for the timed phases: QUEST+ chooses each
// trial's step from the answers before it, as the program's adaptive series
// does, the answers drawn from a simulated observer. The choice is made
// between trials, never inside an exposure.

#include "adaptive/QuestPlus.h"

#include <gsl/gsl_rng.h>

#include <memory>
#include <optional>
#include <vector>

namespace bench {

class AdaptiveSteps {
public:
    // Series of `seriesTrials` trials on steps 1..18 with the guess rate of
    // the form's parameters, a new one started when one is done; the observer
    // (t50 300 ms, sigma 0.4, lapses 2 %) answers from GSL's mt19937 seeded
    // with `seed`.
    AdaptiveSteps(double guessRate, int seriesTrials, unsigned long seed);

    // A new series, as a new subject's (the current one if it has no trial yet).
    void restart();

    int step() const { return next_; }
    // The observer's answer at step() recorded and the next step chosen;
    // returns how long the record and the choice took, in ms.
    double answer();

    int seriesStarted() const { return series_; }
    int seriesTrials() const { return seriesTrials_; }

private:
    double guessRate_;
    int seriesTrials_;
    std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng_;
    std::optional<QuestPlus> quest_;
    int next_ = 1;
    int done_ = 0;
    int series_ = 0;
};

} // namespace bench
