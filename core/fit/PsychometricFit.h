#pragma once

#include "fit/FitInputs.h"

#include <cstdint>
#include <vector>

// The psychometric function fitted to one series' counts by maximum
// likelihood:
//
//     psi(t) = gamma + (1 - gamma - lambda) * Phi((ln t - mu) / sigma),  t in ms,
//
// gamma the guess rate (fixed: the chance of typing the stimulus by
// guessing), lambda the lapse rate (fitted within [0, 0.1]), sigma within
// [0.01, 5]; the log-likelihood is the binomial one of the counts, k right of
// n trials at each step, without the binomial coefficients:
//
//     LL = sum over steps of k ln psi(t) + (n - k) ln(1 - psi(t)).
//
// The thresholds are where F = Phi((ln t - mu) / sigma) reaches p:
// t_p = exp(mu + sigma * Pinv(p)), t50 = exp(mu). Their 95 % intervals are
// the 2.5 % and 97.5 % points of a parametric bootstrap: resamples drawn from
// the fitted curve with the series' trials, each fitted again. The numerics
// (optimiser, normal distribution, random numbers) are GSL's.
//
// Everything here is value in, value out, and safe to run on several threads
// at once (each call has its own generator and optimiser).

// The bounds sigma and lambda are fitted within: an estimate on one is where
// the data would have taken it further.
struct FitBounds {
    double low;
    double high;
};
inline constexpr FitBounds kSigmaBounds{0.01, 5};
inline constexpr FitBounds kLambdaBounds{0, 0.1};
// Whether a fitted value lies on either bound, within the search's round-off.
bool AtBound(double value, FitBounds bounds);

enum class FitStatus {
    Fitted,
    TooFewSteps,         // fewer than three steps with trials
    SameShareEverywhere, // all right, all wrong or any one share at every step
};

// Where a fitted threshold lies against the exposures run.
enum class ThresholdPlace {
    Inside,
    Below, // below the shortest exposure with trials
    Above, // above the longest
};

struct ThresholdEstimate {
    double level = 0; // 0.5 or 0.75: F(t) = level
    ThresholdPlace place = ThresholdPlace::Inside;
    double ms = 0; // the fitted threshold, whatever its place
    // The 95 % percentile interval of the resamples, each resample's
    // threshold held within the exposures run: one beyond counts at that end.
    double lowMs = 0;
    double highMs = 0;
    int resamplesBelow = 0; // resamples whose threshold fell below the shortest exposure
    int resamplesAbove = 0; // ... above the longest
};

struct FitResult {
    FitStatus status = FitStatus::TooFewSteps;
    double guessRate = 0;
    int stepsWithTrials = 0;
    double shortestMs = 0; // the exposures run (steps with trials)
    double longestMs = 0;
    // The figures below mean something only for a fitted series; otherwise
    // they are NaN, and the texts (FitText.h) say why in words.
    double mu = 0;
    double sigma = 0;
    double lambda = 0;
    double logLikelihood = 0;
    ThresholdEstimate t50;
    ThresholdEstimate t75;
    // Twice the log-likelihood ratio of the saturated model (one share per
    // step) to the curve, and the share of resamples whose deviance reached
    // it, as (1 + r) / (1 + resamples).
    double deviance = 0;
    double devianceP = 0;
    int resamples = 0;
    std::uint64_t seed = 0;

    bool fitted() const { return status == FitStatus::Fitted; }
};

// The fitted function of a fitted series at t ms (t > 0), from its mu, sigma,
// lambda and guess rate; the guess rate at t = 0.
double FittedShare(const FitResult& fit, double ms);

// The curve's chances of a right and of a wrong answer at t ms (t > 0) under
// mu, sigma, lambda and the guess rate, as the fit's likelihood takes them:
// psi and 1 - psi, the latter as lambda + (1 - gamma - lambda) Q(z) so that it
// keeps its digits where psi is near 1, each kept off 0 (at least 1e-300) so
// that its logarithm is finite.
struct AnswerChances {
    double right = 0;
    double wrong = 0;
};
AnswerChances CurveChances(double mu, double sigma, double lambda, double guessRate, double ms);
// Where F = Phi((ln t - mu) / sigma) reaches `level` (0 < level < 1), in ms:
// exp(mu + sigma Pinv(level)).
double CurveThresholdMs(double mu, double sigma, double level);

// The fit of one series, with `resamples` bootstrap resamples drawn from a
// generator (GSL's mt19937) seeded with `seed`: the same counts and seed give
// the same figures. `guessRate` in [0, 1).
FitResult FitSeries(const SeriesCounts& counts, double guessRate, std::uint64_t seed,
                    int resamples = 2000);

// Many series at once (a group's subjects), spread over `threads` threads (0:
// one per core). The results are those of FitSeries, in the requests' order.
struct FitRequest {
    SeriesCounts counts;
    double guessRate = 0;
    std::uint64_t seed = 0;
    int resamples = 2000;
};
std::vector<FitResult> FitAll(const std::vector<FitRequest>& requests, int threads = 0);

// One series of a comparison: its counts and its guess rate (the two series
// of an individual experiment may differ in how their symbols were shown).
struct SeriesData {
    SeriesCounts counts;
    double guessRate = 0;
};

// Two series compared by their curves: one curve shared by both (mu, sigma,
// lambda the same, each series its own guess rate) against one per series.
struct CurveComparison {
    // Both series fitted; otherwise nothing below means anything.
    bool possible = false;
    FitResult first; // each by itself, as FitSeries with no resamples
    FitResult second;
    double sharedLogLikelihood = 0;
    // 2 (LL first + LL second - LL shared), >= 0, and its bootstrap p-value:
    // resamples of both series drawn from the shared curve, (1 + r) /
    // (1 + resamples) with r those whose statistic reached the observed one.
    double lrStatistic = 0;
    double lrP = 0;
    // The same statistic's asymptotic p-value: chi-square with as many
    // degrees of freedom as the second curve adds (its mu, sigma and lambda).
    // It needs no resamples and holds for any trials a step, as an adaptive
    // method leaves them; near a bound of lambda it is conservative.
    int lrDegrees = 3;
    double lrChiSquareP = 0;
    // t50 of the second series less t50 of the first, with its 95 %
    // percentile interval (each series resampled from its own curve, each
    // resample's t50 held within its exposures run). Placed only when both
    // t50 lie inside the exposures run.
    bool differencePlaced = false;
    double t50DifferenceMs = 0;
    double differenceLowMs = 0;
    double differenceHighMs = 0;
    int resamples = 0;
    std::uint64_t seed = 0;
};

CurveComparison CompareCurves(const SeriesData& first, const SeriesData& second, std::uint64_t seed,
                              int resamples = 2000);
