#pragma once
// Simulated observers run through a method's series and their estimates
// scored against the truth, on many threads.

#include "Observer.h"
#include "SeriesMethod.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// What one observer's series makes of its threshold.
struct ObserverOutcome {
    bool placed = false;
    double error = 0; // ln t50 estimated less ln t50 true (the series' middle)
    bool covered = false;
};

// Where an observer's draws come from: its answers' generator (GSL's mt19937),
// the method's own draws, the bootstrap of its summary.
struct ObserverSeeds {
    unsigned long answers = 0;
    std::uint32_t method = 0;
    std::uint64_t fit = 0;
};
// The seeds of observer `index` (from 0) under the run's `seed` and N; the
// same for every method, so the methods meet the same draws.
ObserverSeeds SeedsOf(unsigned long seed, int trialsPerStep, int index);

// The parameters of a simulated series: the steps from `minMs` to `maxMs`, N
// trials a step, one digit in one window.
ExperimentParameters SeriesParameters(int trialsPerStep, int minMs = 55, int maxMs = 990);

// One observer's series run to its end: each trial answered right with the
// observer's chance at its exposure and at that point of the series (of the
// method's planned trials). A method that asks for more than ten times its
// planned trials is stopped there.
std::unique_ptr<SimulatedSeries> RunSeries(const SeriesMethod& method, const Observer& observer,
                                           const ExperimentParameters& params,
                                           const ObserverSeeds& seeds);
ObserverOutcome RunObserver(const SeriesMethod& method, const Observer& observer,
                            const ExperimentParameters& params, const ObserverSeeds& seeds,
                            int resamples);

struct Figure {
    double value = 0;
    double se = 0; // its Monte Carlo standard error
};

// A method's figures over its observers: the root-mean-square error and the
// bias of ln t50 over those placed, the share (in %) whose 95 % interval
// holds the true t50 over all (an observer not placed is not covered).
struct MethodFigures {
    int observers = 0;
    int placed = 0;
    Figure rmse;
    Figure bias;
    Figure coverage;
};
MethodFigures FiguresOf(const std::vector<ObserverOutcome>& outcomes);

// The second method's figures less the first's over the same observers
// (paired: those placed by both for RMSE and bias, all for coverage), with the
// standard errors of the differences.
struct FiguresDifference {
    int pairs = 0;
    Figure rmse;
    Figure bias;
    Figure coverage;
};
FiguresDifference DifferenceOf(const std::vector<ObserverOutcome>& first,
                               const std::vector<ObserverOutcome>& second);

// Every observer through every method at every N, spread over `threads`
// threads (0: one per core): outcomes[n][m][observer], the N of `trials` and
// the methods in their order.
struct SimulationRequest {
    std::vector<const SeriesMethod*> methods;
    std::vector<int> trials;
    std::vector<Observer> observers;
    unsigned long seed = 0;
    int resamples = 2000;
    int threads = 0;
};
using Outcomes = std::vector<std::vector<std::vector<ObserverOutcome>>>;
Outcomes Simulate(const SimulationRequest& request);

} // namespace sim
