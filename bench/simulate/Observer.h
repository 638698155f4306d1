#pragma once
// Simulated observers: the program's own psychometric function, with a
// threshold that may drift over the series (practice).

#include "fit/PsychometricFit.h"

#include <cstdint>
#include <vector>

namespace sim {

struct Observer {
    double mu = 0; // ln t50 at the series' middle, t in ms
    double sigma = 0;
    double lambda = 0;
    double gamma = 0;
    // How far ln t50 falls from the first trial to the last (0: none).
    double practice = 0;

    double t50Ms() const;
};

// The chance of a right answer at `ms`, `progress` (0..1) of the way from the
// series' first trial to its last: the fit's own function at that moment's mu.
double RightShare(const Observer& o, double ms, double progress);

// Where the draws come from.
struct Population {
    double t50LowMs = 120; // t50 log-uniform in between
    double t50HighMs = 700;
    double sigmaLow = 0.3; // uniform
    double sigmaHigh = 0.8;
    double lambdaLow = 0; // uniform
    double lambdaHigh = 0.04;
    double gamma = 0.1;
    double practice = 0;
};

// `count` observers drawn from GSL's mt19937 seeded with `seed`; the same
// seed gives the same observers.
std::vector<Observer> DrawObservers(const Population& population, int count, unsigned long seed);

} // namespace sim
