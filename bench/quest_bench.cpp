// The adaptive method's engine: the time to choose the next exposure at the
// last trial of a 90-trial and of a 400-trial series (18 steps, a matrix of
// digits, a simulated observer), on one thread; and, once each, the time to
// set up a series (its likelihood table) and to restore the longer one from
// its answers. The two series are timed in turns, side by side in one run.
//
//     quest_bench [--repeats 200]

#include "Statistics.h"
#include "adaptive/QuestPlus.h"
#include "fit/PsychometricFit.h"
#include "platform/DotFormat.h"

#include <gsl/gsl_rng.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kGuess = 1e-4;
constexpr unsigned long kSimulationSeed = 20261231;
constexpr double kTargetMs = 5; // p95 of each

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A series of `trials` answers of an observer with t50 300 ms, sigma 0.4,
// lapses 2 %, at the steps the engine chose.
QuestPlus Series(int trials, gsl_rng* rng) {
    QuestPlus engine({1, 18, kGuess, {}});
    for (int i = 0; i < trials; ++i) {
        const int step = engine.NextStep();
        const double chance = CurveChances(std::log(300.0), 0.4, 0.02, kGuess, step * 55.0).right;
        engine.Record(step, gsl_rng_uniform(rng) < chance);
    }
    return engine;
}

void Report(const char* what, const std::vector<double>& ms) {
    DotPrint(stdout, "%s: median %.3f ms, p95 %.3f ms, worst %.3f ms (%zu runs)\n", what,
             bench::Median(ms), bench::Quantile(ms, 0.95), bench::Worst(ms), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeats") == 0)
            repeats = std::max(1, std::atoi(argv[i + 1]));

    gsl_rng* rng = gsl_rng_alloc(gsl_rng_mt19937);
    gsl_rng_set(rng, kSimulationSeed);
    const auto setUpStart = std::chrono::steady_clock::now();
    const QuestPlus shorter = Series(90, rng);
    const double simulateMs = Ms(std::chrono::steady_clock::now() - setUpStart);
    const QuestPlus longer = Series(400, rng);
    gsl_rng_free(rng);

    std::vector<double> at90, at400;
    int chosen = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        chosen += shorter.NextStep();
        at90.push_back(Ms(std::chrono::steady_clock::now() - start));
        start = std::chrono::steady_clock::now();
        chosen += longer.NextStep();
        at400.push_back(Ms(std::chrono::steady_clock::now() - start));
    }
    DotPrint(stdout, "quest: grid of %zu points x 18 steps, guess rate %g\n",
             QuestParameterGrid().size(), kGuess);
    DotPrint(stdout, "quest: simulating the 90-trial series took %.1f ms\n", simulateMs);
    const QuestSummary s = longer.Summary();
    DotPrint(stdout,
             "quest: after 400 trials t50 %.1f ms (%.1f-%.1f), t75 %.1f ms; next steps %d, %d\n",
             s.t50.ms, s.t50.lowMs, s.t50.highMs, s.t75.ms, shorter.NextStep(), longer.NextStep());
    Report("next exposure at trial 90", at90);
    Report("next exposure at trial 400", at400);

    const auto tableStart = std::chrono::steady_clock::now();
    const QuestPlus fresh({1, 18, kGuess, {}});
    const double tableMs = Ms(std::chrono::steady_clock::now() - tableStart);
    const auto restoreStart = std::chrono::steady_clock::now();
    const QuestPlus restored(longer.State());
    const double restoreMs = Ms(std::chrono::steady_clock::now() - restoreStart);
    DotPrint(stdout, "quest: a new series' table %.1f ms, the 400-trial series restored %.1f ms\n",
             tableMs, restoreMs);
    const bool same =
        restored.LogPosterior() == longer.LogPosterior() && fresh.State().answers.empty();
    const bool met =
        bench::Quantile(at90, 0.95) < kTargetMs && bench::Quantile(at400, 0.95) < kTargetMs;
    DotPrint(stdout, "quest: restored the same: %s; target %.0f ms: %s (checksum %d)\n",
             same ? "yes" : "NO", kTargetMs, met ? "met" : "MISSED", chosen);
    return same && met ? 0 : 1;
}
