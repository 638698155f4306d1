// The fit of one series with its bootstrap, of many on several threads, and
// the comparison of two series by their curves.

#include "fit/PsychometricFit.h"

#include "fit/FitBootstrap.h"
#include "fit/FitLikelihood.h"
#include "fit/FitOptimiser.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <tuple>

using namespace fit;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool SameShareEverywhere(const Observations& data) {
    for (const Observation& o : data)
        if (o.right * data.front().trials != data.front().right * o.trials)
            return false;
    return true;
}

FitResult Unfitted(FitStatus status, const Observations& data, double guessRate, std::uint64_t seed,
                   int resamples) {
    FitResult r;
    r.status = status;
    r.guessRate = guessRate;
    r.stepsWithTrials = int(data.size());
    r.seed = seed;
    r.resamples = resamples;
    r.mu = r.sigma = r.lambda = r.logLikelihood = r.deviance = r.devianceP = kNaN;
    for (ThresholdEstimate* t : {&r.t50, &r.t75})
        t->ms = t->lowMs = t->highMs = kNaN;
    r.t50.level = 0.5;
    r.t75.level = 0.75;
    if (!data.empty()) {
        r.shortestMs = std::exp(data.front().logMs);
        r.longestMs = std::exp(data.back().logMs);
    }
    return r;
}

// The fit without its bootstrap, or why there is none.
FitResult FitWithoutResamples(Optimiser& optimiser, const Observations& data, double guessRate,
                              std::uint64_t seed, int resamples, Estimate* estimate) {
    if (data.size() < 3)
        return Unfitted(FitStatus::TooFewSteps, data, guessRate, seed, resamples);
    if (SameShareEverywhere(data))
        return Unfitted(FitStatus::SameShareEverywhere, data, guessRate, seed, resamples);
    FitResult r = Unfitted(FitStatus::Fitted, data, guessRate, seed, resamples);
    *estimate = FitData(optimiser, data);
    r.mu = estimate->curve.mu;
    r.sigma = estimate->curve.sigma;
    r.lambda = estimate->curve.lambda;
    r.logLikelihood = estimate->logLikelihood;
    r.deviance = std::max(0.0, 2 * (SaturatedLogLikelihood(data) - r.logLikelihood));
    for (ThresholdEstimate* t : {&r.t50, &r.t75}) {
        t->ms = ThresholdMs(estimate->curve, t->level);
        t->place = PlaceOf(t->ms, r.shortestMs, r.longestMs);
    }
    return r;
}

} // namespace

FitResult FitSeries(const SeriesCounts& counts, double guessRate, std::uint64_t seed,
                    int resamples) {
    resamples = std::max(resamples, 0);
    Optimiser optimiser;
    const Observations data = ObservationsOf(counts, guessRate);
    Estimate estimate;
    FitResult r = FitWithoutResamples(optimiser, data, guessRate, seed, resamples, &estimate);
    if (!r.fitted() || resamples == 0)
        return r;

    const ResampleFitter fitter(data, estimate.curve);
    Generator generator(seed);
    Observations drawn = data;
    std::vector<double> t50s, t75s;
    t50s.reserve(std::size_t(resamples));
    t75s.reserve(std::size_t(resamples));
    int devianceReached = 0;
    for (int i = 0; i < resamples; ++i) {
        Resample(generator.rng, estimate.curve, drawn);
        const Estimate e = fitter.Fit(optimiser, drawn);
        const double deviance = 2 * (SaturatedLogLikelihood(drawn) - e.logLikelihood);
        if (Reached(deviance, r.deviance))
            ++devianceReached;
        t50s.push_back(HeldWithin(ThresholdMs(e.curve, 0.5), r.shortestMs, r.longestMs, r.t50));
        t75s.push_back(HeldWithin(ThresholdMs(e.curve, 0.75), r.shortestMs, r.longestMs, r.t75));
    }
    std::tie(r.t50.lowMs, r.t50.highMs) = PercentileInterval(std::move(t50s));
    std::tie(r.t75.lowMs, r.t75.highMs) = PercentileInterval(std::move(t75s));
    r.devianceP = MonteCarloP(devianceReached, resamples);
    return r;
}

std::vector<FitResult> FitAll(const std::vector<FitRequest>& requests, int threads) {
    std::vector<FitResult> results(requests.size());
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min<int>(threads, int(requests.size()));
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < requests.size(); i = next++) {
            const FitRequest& r = requests[i];
            results[i] = FitSeries(r.counts, r.guessRate, r.seed, r.resamples);
        }
    };
    std::vector<std::jthread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    return results;
}

CurveComparison CompareCurves(const SeriesData& first, const SeriesData& second, std::uint64_t seed,
                              int resamples) {
    resamples = std::max(resamples, 0);
    CurveComparison c;
    c.seed = seed;
    c.resamples = resamples;
    c.sharedLogLikelihood = c.lrStatistic = c.lrP = c.lrChiSquareP = kNaN;
    c.t50DifferenceMs = c.differenceLowMs = c.differenceHighMs = kNaN;

    Optimiser optimiser;
    const Observations dataA = ObservationsOf(first.counts, first.guessRate);
    const Observations dataB = ObservationsOf(second.counts, second.guessRate);
    Estimate fitA, fitB;
    c.first = FitWithoutResamples(optimiser, dataA, first.guessRate, seed, 0, &fitA);
    c.second = FitWithoutResamples(optimiser, dataB, second.guessRate, seed, 0, &fitB);
    c.possible = c.first.fitted() && c.second.fitted();
    if (!c.possible)
        return c;

    Observations both = dataA;
    both.insert(both.end(), dataB.begin(), dataB.end());
    const Estimate shared = FitData(optimiser, both, {fitA.curve, fitB.curve});
    c.sharedLogLikelihood = shared.logLikelihood;
    // Each series by itself does at least as well as the shared curve on it.
    const auto alone = [&](const Observations& data, const Estimate& own, Effort effort) {
        return std::max(own.logLikelihood, optimiser.Run(data, shared.curve, effort).logLikelihood);
    };
    const auto statistic = [](double a, double b, double s) {
        return std::max(0.0, 2 * (a + b - s));
    };
    c.lrStatistic = statistic(alone(dataA, fitA, kThorough), alone(dataB, fitB, kThorough),
                              shared.logLikelihood);
    c.lrChiSquareP = gsl_cdf_chisq_Q(c.lrStatistic, c.lrDegrees);
    c.differencePlaced =
        c.first.t50.place == ThresholdPlace::Inside && c.second.t50.place == ThresholdPlace::Inside;
    c.t50DifferenceMs = c.second.t50.ms - c.first.t50.ms;
    if (resamples == 0)
        return c;

    const ResampleFitter sharedFitter(both, shared.curve);
    const ResampleFitter fitterA(dataA, fitA.curve), fitterB(dataB, fitB.curve);
    Generator generator(seed);
    Observations drawnA = dataA, drawnB = dataB, drawnBoth;
    int lrReached = 0;
    std::vector<double> differences;
    differences.reserve(std::size_t(resamples));
    ThresholdEstimate heldA, heldB; // counts where held; not reported
    for (int i = 0; i < resamples; ++i) {
        // Under one curve for both: the statistic's distribution.
        Resample(generator.rng, shared.curve, drawnA);
        Resample(generator.rng, shared.curve, drawnB);
        drawnBoth = drawnA;
        drawnBoth.insert(drawnBoth.end(), drawnB.begin(), drawnB.end());
        const Estimate s = sharedFitter.Fit(optimiser, drawnBoth);
        const double a = std::max(LogLikelihood(drawnA, s.curve, nullptr),
                                  optimiser.Run(drawnA, s.curve, kResample).logLikelihood);
        const double b = std::max(LogLikelihood(drawnB, s.curve, nullptr),
                                  optimiser.Run(drawnB, s.curve, kResample).logLikelihood);
        if (Reached(statistic(a, b, s.logLikelihood), c.lrStatistic))
            ++lrReached;
        // Each from its own curve: the difference's spread.
        Resample(generator.rng, fitA.curve, drawnA);
        Resample(generator.rng, fitB.curve, drawnB);
        const double t50A = HeldWithin(ThresholdMs(fitterA.Fit(optimiser, drawnA).curve, 0.5),
                                       c.first.shortestMs, c.first.longestMs, heldA);
        const double t50B = HeldWithin(ThresholdMs(fitterB.Fit(optimiser, drawnB).curve, 0.5),
                                       c.second.shortestMs, c.second.longestMs, heldB);
        differences.push_back(t50B - t50A);
    }
    c.lrP = MonteCarloP(lrReached, resamples);
    std::tie(c.differenceLowMs, c.differenceHighMs) = PercentileInterval(std::move(differences));
    return c;
}

bool AtBound(double value, FitBounds bounds) {
    // The search reaches a bound through sin^2 of a number near its peak:
    // within a millionth of the range is on it.
    const double tolerance = 1e-6 * (bounds.high - bounds.low);
    return std::abs(value - bounds.low) <= tolerance || std::abs(value - bounds.high) <= tolerance;
}

AnswerChances CurveChances(double mu, double sigma, double lambda, double guessRate, double ms) {
    const TailPair tails = TailsOfZ((std::log(ms) - mu) / sigma);
    const Chances c = ChancesOf(guessRate, lambda, tails.p, tails.q);
    return {c.right, c.wrong};
}

double CurveThresholdMs(double mu, double sigma, double level) {
    return ThresholdMs({mu, sigma, 0}, level);
}

double FittedShare(const FitResult& fit, double ms) {
    if (!(ms > 0))
        return fit.guessRate;
    return PsiOf({fit.mu, fit.sigma, fit.lambda}, std::log(ms), fit.guessRate);
}
