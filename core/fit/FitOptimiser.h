#pragma once

// The search for the curve of most likelihood within its bounds: GSL's BFGS
// over mu and sigma with the lapse rate profiled out by GSL's Newton solver,
// started from the best points of a coarse grid and on the likelihood's
// ridges. Used by the fit's own files alone; not part of its interface.

#include "fit/FitLikelihood.h"

#include <gsl/gsl_multimin.h>
#include <gsl/gsl_roots.h>

#include <array>
#include <limits>
#include <vector>

namespace fit {

struct Estimate {
    Curve curve;
    double logLikelihood = -std::numeric_limits<double>::infinity();
};

// How hard one search works: the fit of the data itself is driven to a
// small gradient; a resample's only needs its thresholds to well under a
// millisecond. A search also ends when an iteration gains less than
// `change` in log-likelihood.
struct Effort {
    double gradient;
    double change;
    int iterations;
};
constexpr Effort kThorough{1e-9, 1e-14, 500};
constexpr Effort kResample{1e-6, 1e-10, 100};
// A few iterations: whether a start leads higher than the best found.
constexpr Effort kProbe{1e-6, 1e-10, 6};

// The lapse rate is profiled out. At a given mu and sigma psi is linear in
// lambda, so the log-likelihood is concave in it and its maximum over
// [0, 0.1] is a bound where the slope there points out of the interval, or
// else the one root of the slope, which GSL's Newton solver finds with the
// slope's analytic derivative, from the last lapse rate found and within a
// bracket that each evaluation narrows. The optimiser then works on mu and sigma alone: the
// profile's gradient is the likelihood's own in mu and sigma at that lambda (where the slope in
// lambda is zero, or lambda is held on a bound). So a series without lapses (lambda = 0) is found
// as exactly as one with them, with no crawl towards a bound.
//
// The search: GSL's vector BFGS (bfgs2, Fletcher's line search) with the
// analytic gradient of the profile, lambda by GSL's Newton root solver.
class Optimiser {
public:
    Optimiser();
    ~Optimiser();
    Optimiser(const Optimiser&) = delete;
    Optimiser& operator=(const Optimiser&) = delete;

    // The best lapse rate at mu and sigma, and the log-likelihood there.
    Estimate Profile(const Observations& data, double mu, double sigma,
                     std::array<double, 3>* gradient = nullptr);
    Estimate Run(const Observations& data, const Curve& start, Effort effort);
    // The best of several starts.
    Estimate Best(const Observations& data, const std::vector<Curve>& starts, Effort effort);

private:
    // Profile, taking up the last point's tails and lapse rate where it is
    // asked for again: the line search asks for a point's value, then for
    // its gradient there.
    Estimate ProfileAgain(const Observations& data, double mu, double sigma,
                          std::array<double, 3>* gradient);
    void Evaluate(const gsl_vector* u, double* f, gsl_vector* g);
    double BestLambda(const Observations& data);

    gsl_multimin_fdfminimizer* m_minimiser;
    gsl_vector* m_start;
    gsl_root_fdfsolver* m_root;
    // Where the lapse rate was last found: the next search starts there.
    double m_lambda = 0;
    Tails m_tails;
    const Observations* m_data = nullptr;
    // The point m_tails were worked out at and its profile; unknown where a
    // search or a profile of other counts begins.
    Estimate m_last;
    bool m_lastKnown = false, m_lastHasDensity = false;
};

// The fit of the data: the best of the grid's best starts, the ridge starts
// (RidgeStarts) and `extraStarts`, each searched thoroughly.
Estimate FitData(Optimiser& optimiser, const Observations& data,
                 const std::vector<Curve>& extraStarts = {});

// The starts on the likelihood's ridges: sigma on either bound with mu at
// every boundary between two steps run (and beyond the first and the last),
// and mu on either bound with a few flat curves, the lapse rate as its
// profile takes it. With a few trials a step the
// maximum is often there, a step of a curve (or an all but flat one) whose
// slope is zero across most of its neighbourhood, where no search from
// inside finds it.
std::vector<Curve> RidgeStarts(const Observations& data);

// The most the profile over lambda at one mu and sigma can reach, from the
// log-likelihoods there at lambda 0, 0.05 and 0.1 (in that order): LL is
// concave in lambda, so on either half of [0, 0.1] it lies under the line
// through the two points of the other half, highest at the interval's far
// end. A resample's ranking (ResampleFitter) has these at hand.
double ProfileCeiling(const double* atZeroHalfAndTop);

// The fits of one series' resamples: each drawn with the series' steps and
// trials, found from the data's fit and from the two ridge starts or grid
// points (none on a plateau) that rank best on that resample, each of those
// searched on only where it begins within a nat of the best found and a few
// iterations lead higher. The ranking is a cheap profile: the logarithms of
// psi and 1 - psi at every such start and a few lapse rates, tabled once per
// series, so a resample's is a sum of counts times logarithms.
class ResampleFitter {
public:
    ResampleFitter(const Observations& data, const Curve& dataFit);
    Estimate Fit(Optimiser& optimiser, const Observations& drawn,
                 const std::vector<Curve>& extraStarts = {}) const;

private:
    Curve m_dataFit;
    std::vector<Curve> m_candidates;
    // Per step, then per candidate start and lapse rate (kRankLambdas):
    // ln (psi / (1 - psi)); per candidate and lapse rate, the
    // log-likelihood were every trial wrong.
    // A resample keeps the series' trials, so its log-likelihood there is
    // the latter plus its counts times the former.
    std::vector<double> m_logOdds, m_logAllWrong;
    std::size_t m_steps = 0, m_rows = 0;
};

} // namespace fit
