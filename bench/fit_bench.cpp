// The psychometric fit's figures: how often its interval covers the truth,
// and how long it takes. Not a test; run it by hand (doc/benchmarks.md,
// "Fit benchmarks").
//
//   fit_bench coverage [--experiments N] [--threads T]
//       N (1000) simulated experiments from mu = ln 300, sigma = 0.5,
//       lambda = 0.02, gamma = 0, 18 steps x 10 trials, drawn from the seed
//       20261224; each fitted with 2,000 resamples: the share whose 95 %
//       interval of t50 holds the true t50 (target 92-97 %).
//   fit_bench speed [--runs R]
//       one 18-step series fitted with 2,000 resamples R (20) times on one
//       thread: median, p95 and worst (target: median under 200 ms); then R
//       different series once each, and two series compared once.
//   fit_bench group [--subjects S] [--threads T] [--runs R]
//       S (100) subjects fitted with 2,000 resamples each on T threads (0:
//       one per core): the whole group's time, R (5) times.

#include "Statistics.h"

#include "fit/PsychometricFit.h"
#include "params/ParameterRules.h"
#include "platform/DotFormat.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each SimulateMany call starts again from this one seed, so every mode and every run draws the
// same series.
constexpr unsigned long kSimulationSeed = 20261224;
// The curve lives on ln(ms), so exp(kMu) gives back the true t50 of 300 ms. It is const, not
// constexpr, because std::log is not a standard constant expression.
const double kMu = std::log(300.0);
constexpr double kSigma = 0.5;
constexpr double kLambda = 0.02;
constexpr double kGuess = 0;
constexpr int kTrials = 10;

// Draws one binomial per step, in step order, from the caller's generator. Each call moves that
// generator on, so the order of calls and of steps decides which series comes out.
SeriesCounts Simulate(gsl_rng* rng) {
    SeriesCounts counts;
    for (int step = 1; step <= 18; ++step) {
        const double z = (std::log(double(ExposureMsOf(step))) - kMu) / kSigma;
        // At an exposure of 300 ms z is 0 and psi is 0 + 0.98 x 0.5 = 0.49. The true t50 is
        // therefore the midpoint of the underlying normal curve, not the point of 50 % correct
        // answers.
        const double psi = kGuess + (1 - kGuess - kLambda) * gsl_cdf_ugaussian_P(z);
        counts.push_back({step, int(gsl_ran_binomial(rng, psi, kTrials)), kTrials});
    }
    return counts;
}

// Series i does not depend on count: a short list is the beginning of a longer one. Speed relies
// on this when its single series turns up again as the first of the different ones.
std::vector<SeriesCounts> SimulateMany(int count) {
    gsl_rng* rng = gsl_rng_alloc(gsl_rng_mt19937);
    gsl_rng_set(rng, kSimulationSeed);
    std::vector<SeriesCounts> all;
    for (int i = 0; i < count; ++i)
        all.push_back(Simulate(rng));
    gsl_rng_free(rng);
    return all;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median, p95, worst;
};
// The values are filled in by position and must keep the order of Summary's fields.
Summary Summarise(const std::vector<double>& v) {
    return {bench::Median(v), bench::Quantile(v, 0.95), bench::Worst(v)};
}

// The search starts at 2, after the mode, and stops one short of the end, so a name without a
// value leaves the fallback. The first match wins, and text that is not a number reads as 0.
int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

int Coverage(int argc, char** argv) {
    const int experiments = Option(argc, argv, "--experiments", 1000);
    const int threads = Option(argc, argv, "--threads", 0);
    const double trueT50 = std::exp(kMu);
    const std::vector<SeriesCounts> data = SimulateMany(experiments);
    std::vector<FitRequest> requests;
    for (int i = 0; i < experiments; ++i)
        requests.push_back(
            {data[std::size_t(i)], kGuess, FitSeed(QStringLiteral("coverage"), i + 1), 2000});
    // Started after the simulation and the requests are done, so the time covers FitAll alone.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<FitResult> fits = FitAll(requests, threads);
    const double took = Ms(std::chrono::steady_clock::now() - start);
    // covered, below, above and unfitted add up to the number of experiments. outside overlaps the
    // first three, as a t50 off the steps still has its interval judged.
    int covered = 0, below = 0, above = 0, unfitted = 0, outside = 0;
    for (const FitResult& f : fits) {
        if (!f.fitted()) {
            ++unfitted;
            continue;
        }
        if (f.t50.place != ThresholdPlace::Inside)
            ++outside;
        if (f.t50.lowMs <= trueT50 && trueT50 <= f.t50.highMs)
            ++covered;
        else if (f.t50.highMs < trueT50)
            ++below;
        else
            ++above;
    }
    // Series that could not be fitted stay in the denominator and so count against the coverage:
    // 950 covered and 10 unfitted of 1000 give 95.0 %, not 950 of 990.
    const double share = 100.0 * covered / experiments;
    DotPrint(stdout, "coverage: %d experiments (seed %lu), true t50 %.1f ms\n", experiments,
             kSimulationSeed, trueT50);
    DotPrint(stdout,
             "coverage: the 95 %% interval of t50 holds it in %d (%.1f %%); wholly below "
             "in %d, wholly above in %d; not fitted %d, t50 off the steps %d\n",
             covered, share, below, above, unfitted, outside);
    DotPrint(stdout, "coverage: %.1f s on %d threads\n", took / 1000,
             threads > 0 ? threads : int(std::thread::hardware_concurrency()));
    // Too high a share misses as well, since it means the intervals are too wide. The unrounded
    // share decides: 9704 of 10000 prints as 97.0 % and is still MISSED.
    const bool ok = share >= 92 && share <= 97;
    DotPrint(stdout, "coverage: %s (target 92-97 %%)\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}

int Speed(int argc, char** argv) {
    const int runs = Option(argc, argv, "--runs", 20);
    const SeriesCounts series = SimulateMany(1).front();
    std::vector<double> times;
    FitResult last;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        last = FitSeries(series, kGuess, FitSeed(QStringLiteral("speed"), 1), 2000);
        times.push_back(Ms(std::chrono::steady_clock::now() - start));
    }
    const Summary s = Summarise(times);
    DotPrint(stdout, "speed: one 18-step series, 2000 resamples, %d runs on one thread\n", runs);
    DotPrint(stdout, "speed: t50 %.1f ms (%.1f-%.1f), lambda %.4f, deviance p %.3f\n", last.t50.ms,
             last.t50.lowMs, last.t50.highMs, last.lambda, last.devianceP);
    DotPrint(stdout, "speed: median %.1f ms, p95 %.1f ms, worst %.1f ms\n", s.median, s.p95,
             s.worst);
    // Series differ: one whose lapse rate is not 0 searches it as well.
    // Two at least: the comparison below takes the first two.
    const std::vector<SeriesCounts> others = SimulateMany(std::max(runs, 2));
    std::vector<double> each;
    int withLapses = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const FitResult f = FitSeries(others[std::size_t(i)], kGuess,
                                      FitSeed(QStringLiteral("speed"), i + 1), 2000);
        each.push_back(Ms(std::chrono::steady_clock::now() - start));
        withLapses += f.lambda > 0;
    }
    const Summary e = Summarise(each);
    DotPrint(stdout,
             "speed: %d different series (%d with lapses), one run each: median %.1f ms, "
             "p95 %.1f ms, worst %.1f ms\n",
             runs, withLapses, e.median, e.p95, e.worst);
    // Two series compared by their curves, 2000 resamples: once.
    const auto compareStart = std::chrono::steady_clock::now();
    const CurveComparison c = CompareCurves({others[0], kGuess}, {others[1], kGuess}, 1, 2000);
    DotPrint(stdout, "speed: two series compared with 2000 resamples: %.1f ms (LR %.2f, p %.3f)\n",
             Ms(std::chrono::steady_clock::now() - compareStart), c.lrStatistic, c.lrP);
    const bool ok = s.median < 200 && e.median < 200;
    DotPrint(stdout, "speed: %s (target: median under 200 ms)\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}

int Group(int argc, char** argv) {
    const int subjects = Option(argc, argv, "--subjects", 100);
    const int threads = Option(argc, argv, "--threads", 0);
    const int runs = Option(argc, argv, "--runs", 5);
    const std::vector<SeriesCounts> data = SimulateMany(subjects);
    std::vector<FitRequest> requests;
    for (int i = 0; i < subjects; ++i)
        requests.push_back(
            {data[std::size_t(i)], kGuess, FitSeed(QStringLiteral("group"), i + 1), 2000});
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<FitResult> fits = FitAll(requests, threads);
        // Read while fits is still alive, so freeing the results is not timed.
        times.push_back(Ms(std::chrono::steady_clock::now() - start));
    }
    const Summary s = Summarise(times);
    DotPrint(stdout, "group: %d subjects, 2000 resamples each, %d threads, %d runs\n", subjects,
             threads > 0 ? threads : int(std::thread::hardware_concurrency()), runs);
    DotPrint(stdout,
             "group: median %.0f ms, p95 %.0f ms, worst %.0f ms (the whole report's "
             "target is 10 s)\n",
             s.median, s.p95, s.worst);
    // No verdict here: the 10 s printed above belongs to the whole report, of which the fits are
    // only a part.
    return 0;
}

} // namespace

// Exit status: 0 for a target met or a group run done, 1 for a target missed, 2 for a missing or
// unknown mode.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "coverage")
        return Coverage(argc, argv);
    if (mode == "speed")
        return Speed(argc, argv);
    if (mode == "group")
        return Group(argc, argv);
    std::fprintf(stderr, "usage: fit_bench coverage|speed|group [options]\n");
    return 2;
}
