// The parametric bootstrap of a fit.

#include "fit/FitBootstrap.h"

#include <gsl/gsl_randist.h>
#include <gsl/gsl_sort.h>
#include <gsl/gsl_statistics_double.h>

#include <algorithm>
#include <limits>

namespace fit {

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Overwrites the right counts in place and keeps trials, exposures and guess rates. Each draw
// advances the generator, so the order of calls affects the results of a given seed.
void Resample(const gsl_rng* rng, const Curve& curve, Observations& data) {
    for (Observation& o : data) {
        // The binomial draw needs a probability from 0 to 1, which rounding could overstep.
        const double psi = std::clamp(PsiOf(curve, o.logMs, o.guess), 0.0, 1.0);
        o.right = gsl_ran_binomial(rng, psi, static_cast<unsigned>(o.trials));
    }
}

// Taken by value, because the sort reorders the data.
std::pair<double, double> PercentileInterval(std::vector<double> values) {
    if (values.empty())
        return {kNaN, kNaN};
    gsl_sort(values.data(), 1, values.size());
    return {gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), 0.025),
            gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), 0.975)};
}

bool Reached(double statistic, double observed) {
    constexpr double kTie = 1e-6;
    return statistic >= observed - kTie;
}

double MonteCarloP(int reached, int resamples) {
    // Never 0: with none of 999 resamples reaching, p is 1/1000.
    return resamples > 0 ? (1.0 + reached) / (1.0 + resamples) : kNaN;
}

ThresholdPlace PlaceOf(double ms, double shortest, double longest) {
    if (ms < shortest)
        return ThresholdPlace::Below;
    // Both ends count as inside, matching HeldWithin.
    if (ms > longest)
        return ThresholdPlace::Above;
    return ThresholdPlace::Inside;
}

double HeldWithin(double ms, double shortest, double longest, ThresholdEstimate& estimate) {
    if (ms < shortest) {
        ++estimate.resamplesBelow;
        return shortest;
    }
    if (ms > longest) {
        ++estimate.resamplesAbove;
        return longest;
    }
    return ms;
}

} // namespace fit
