#pragma once

// The parametric bootstrap of a fit: the counts drawn afresh from a curve by
// a seeded generator, the percentile interval and Monte Carlo p-value of the
// resamples, and where thresholds lie against the exposures run. Used by the
// fit's own files alone; not part of its interface.

#include "fit/FitLikelihood.h"
#include "fit/PsychometricFit.h"

#include <gsl/gsl_rng.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace fit {

// GSL's mt19937, seeded as the fit's seed says.
struct Generator {
    explicit Generator(std::uint64_t seed) : rng(gsl_rng_alloc(gsl_rng_mt19937)) {
        // mt19937 takes 32 bits of its seed; all 64 are folded into them.
        gsl_rng_set(rng, static_cast<unsigned long>((seed ^ (seed >> 32)) & 0xffffffffu));
    }
    ~Generator() { gsl_rng_free(rng); }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    gsl_rng* rng;
};

// The same counts drawn afresh from a curve.
void Resample(const gsl_rng* rng, const Curve& curve, Observations& data);

// The 2.5 % and 97.5 % points; NaN for none.
std::pair<double, double> PercentileInterval(std::vector<double> values);

// Whether a resample's statistic reached the observed one. Within 1e-6 of it
// counts as reached: the two are found to about that, and a tie (a perfect
// fit, a series compared with itself) is no matter of round-off.
bool Reached(double statistic, double observed);

// The share of resamples whose statistic reached the observed one, as
// (1 + reached) / (1 + resamples); NaN without resamples.
double MonteCarloP(int reached, int resamples);

ThresholdPlace PlaceOf(double ms, double shortest, double longest);

// A resample's threshold held within the exposures run, counted where it
// was held.
double HeldWithin(double ms, double shortest, double longest, ThresholdEstimate& estimate);

} // namespace fit
