#pragma once
// A method of choosing a series' exposures, as the simulator drives it: the
// next step from the answers so far, then a summary of them. The program's
// orders run through the flow's own state and counting; an adaptive method
// needs only these few functions.

#include "fit/PsychometricFit.h"
#include "params/ExperimentParameters.h"
#include "trial/TrialRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What a method makes of a series: t50 and its 95 % interval.
struct SeriesSummary {
    bool placed = false; // false: no estimate (the fit could not be made)
    double t50Ms = 0;
    double lowMs = 0;
    double highMs = 0;
};

// One series under way.
class SimulatedSeries {
public:
    virtual ~SimulatedSeries() = default;
    // The exposure step of the next trial; none once the series is complete.
    virtual std::optional<int> nextStep() = 0;
    // The answer to the trial nextStep() named.
    virtual void answer(bool right) = 0;
    // The trials' counts per step, as the results count them.
    virtual SeriesCounts counts() const = 0;
    // The trials as the journal keeps them.
    virtual std::vector<TrialRecord> trials() const = 0;
    // The estimate from the answers, its resamples seeded with `seed`.
    virtual SeriesSummary summarise(std::uint64_t seed, int resamples) const = 0;
};

class SeriesMethod {
public:
    virtual ~SeriesMethod() = default;
    virtual std::string name() const = 0;
    // The trials a series with `params` runs, from its first to its last.
    virtual int plannedTrials(const ExperimentParameters& params) const = 0;
    // A new series with `params`; `seed` seeds whatever the method draws.
    virtual std::unique_ptr<SimulatedSeries> start(const ExperimentParameters& params,
                                                   std::uint32_t seed) const = 0;
};

// The methods by name; none for a name not known. "adaptive" runs series of
// `adaptiveTrials` trials chosen by the QUEST+ engine and is summarised by
// its posterior, "adaptive-fit" the same series by the fit of their counts.
std::unique_ptr<SeriesMethod> MethodNamed(const std::string& name, int adaptiveTrials = 90);
// The program's own orders ("ascending", ...), each step N times.
std::vector<std::string> MethodNames();
// The adaptive method's two names, and whether a name is one of them.
std::vector<std::string> AdaptiveNames();
bool IsAdaptive(const std::string& name);

// The adaptive method (AdaptiveMethod.cpp).
std::unique_ptr<SeriesMethod> AdaptiveMethod(int trials, bool fitCounts);

} // namespace sim
