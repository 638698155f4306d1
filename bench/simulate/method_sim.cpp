// The methods of choosing exposures measured on simulated observers: each
// observer's series run through the flow's own code and fitted as the program
// fits it; per method and N the error of ln t50 and the coverage of the fit's
// interval, each with its Monte Carlo standard error. Not a test; run it by
// hand.
//
//   method_sim [--observers O] [--seed S] [--trials N[,N...]] [--methods a[,b...]]
//              [--threads T] [--resamples R] [--scenario default|practice] [--runs K]
//              [--adaptive-trials L[,L...]]
//
// Observers (1000): t50 log-uniform in 120-700 ms, sigma uniform in 0.3-0.8,
// lambda uniform in 0-0.04, gamma of one digit; steps 55-990 ms, N (10)
// trials a step. "practice": each observer's ln t50 falls by 0.2 from the
// first trial to the last, the truth being its middle. T threads (0: all
// cores); K runs of the same simulation for its wall time. "adaptive" and
// "adaptive-fit" run once for each series length L (60,90,120) whatever N;
// the RMSE is also given per third of the observers' ln t50 range.

#include "Simulation.h"

#include "Statistics.h"

#include "fit/FitInputs.h"
#include "platform/DotFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    int observers = 1000;
    unsigned long seed = 20261231;
    std::vector<int> trials{10};
    std::vector<std::string> methods = sim::MethodNames();
    int threads = 0;
    int resamples = 2000;
    std::string scenario = "default";
    int runs = 1;
    std::vector<int> adaptiveTrials{60, 90, 120};
};

// A method as the table has it: an adaptive one once per series length.
struct Entry {
    std::string name;
    int adaptiveTrials = 0; // 0: a flow order, N a step
};

std::vector<Entry> EntriesOf(const Options& o) {
    std::vector<Entry> entries;
    for (const std::string& m : o.methods) {
        if (!sim::IsAdaptive(m)) {
            entries.push_back({m, 0});
            continue;
        }
        for (int length : o.adaptiveTrials)
            entries.push_back({m, length});
    }
    return entries;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        pieces.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return pieces;
}

bool Whole(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        long v = 0;
        if (name == "--observers" && Whole(value, 1, 1000000, v))
            o.observers = int(v);
        else if (name == "--seed" && Whole(value, 0, 4294967295L, v))
            o.seed = static_cast<unsigned long>(v);
        else if (name == "--threads" && Whole(value, 0, 1024, v))
            o.threads = int(v);
        else if (name == "--resamples" && Whole(value, 0, 100000, v))
            o.resamples = int(v);
        else if (name == "--runs" && Whole(value, 1, 100, v))
            o.runs = int(v);
        else if (name == "--scenario" && (value == "default" || value == "practice"))
            o.scenario = value;
        else if (name == "--trials") {
            o.trials.clear();
            for (const std::string& part : Split(value)) {
                // As the parameters allow: 2 to 10, or 20.
                if (!Whole(part, 2, 20, v) || (v > 10 && v != 20))
                    return false;
                o.trials.push_back(int(v));
            }
        } else if (name == "--adaptive-trials") {
            o.adaptiveTrials.clear();
            for (const std::string& part : Split(value)) {
                if (!Whole(part, 1, 10000, v))
                    return false;
                o.adaptiveTrials.push_back(int(v));
            }
        } else if (name == "--methods") {
            o.methods = Split(value);
            for (const std::string& m : o.methods)
                if (!sim::MethodNamed(m))
                    return false;
        } else
            return false;
    }
    return true;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int Main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::string names;
        std::vector<std::string> all = sim::MethodNames();
        for (const std::string& m : sim::AdaptiveNames())
            all.push_back(m);
        for (const std::string& m : all)
            names += (names.empty() ? "" : ",") + m;
        std::fprintf(stderr,
                     "usage: method_sim [--observers O] [--seed S] [--trials N[,N...]] "
                     "[--methods %s] [--threads T] [--resamples R] "
                     "[--scenario default|practice] [--runs K] [--adaptive-trials L[,L...]]\n",
                     names.c_str());
        return 2;
    }
    sim::Population population;
    population.gamma = GuessRate(sim::SeriesParameters(o.trials.front()));
    if (o.scenario == "practice")
        population.practice = 0.2;
    std::vector<std::unique_ptr<sim::SeriesMethod>> owned;
    sim::SimulationRequest request;
    const std::vector<Entry> entries = EntriesOf(o);
    for (const Entry& e : entries) {
        owned.push_back(sim::MethodNamed(e.name, e.adaptiveTrials));
        request.methods.push_back(owned.back().get());
    }
    request.trials = o.trials;
    request.observers = sim::DrawObservers(population, o.observers, o.seed);
    request.seed = o.seed;
    request.resamples = o.resamples;
    request.threads = o.threads;
    const int threads = o.threads > 0 ? o.threads : int(std::thread::hardware_concurrency());

    DotPrint(stdout,
             "method_sim: scenario %s, %d observers (seed %lu), gamma %.3f, %d resamples, "
             "%d threads; load average before %s\n",
             o.scenario.c_str(), o.observers, o.seed, population.gamma, o.resamples, threads,
             LoadAverage().c_str());
    sim::Outcomes outcomes;
    std::vector<double> seconds;
    for (int run = 0; run < o.runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        outcomes = sim::Simulate(request);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    // The thirds of the observers' ln t50 range, each observer's third.
    const double lowMu = std::log(population.t50LowMs), highMu = std::log(population.t50HighMs);
    std::vector<int> thirdOf;
    for (const sim::Observer& observer : request.observers)
        thirdOf.push_back(std::clamp(int(3 * (observer.mu - lowMu) / (highMu - lowMu)), 0, 2));
    const auto rmseIn = [&](const std::vector<sim::ObserverOutcome>& all, int third) {
        std::vector<sim::ObserverOutcome> among;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (thirdOf[i] == third)
                among.push_back(all[i]);
        return sim::FiguresOf(among).rmse;
    };
    DotPrint(stdout, "%-12s %3s %6s %9s %6s  %-18s  %-19s  %-14s  %-42s\n", "method", "N", "trials",
             "observers", "placed", "RMSE ln t50 +- SE", "bias ln t50 +- SE", "coverage % +- SE",
             "RMSE by third of ln t50: low, middle, high");
    for (std::size_t t = 0; t < o.trials.size(); ++t) {
        for (std::size_t m = 0; m < entries.size(); ++m) {
            const int trials = owned[m]->plannedTrials(sim::SeriesParameters(o.trials[t]));
            const sim::MethodFigures f = sim::FiguresOf(outcomes[t][m]);
            const sim::Figure low = rmseIn(outcomes[t][m], 0), middle = rmseIn(outcomes[t][m], 1),
                              high = rmseIn(outcomes[t][m], 2);
            DotPrint(stdout,
                     "%-12s %3d %6d %9d %6d  %8.4f +- %6.4f  %+8.4f +- %6.4f  %5.1f +- %4.1f  "
                     "%.4f +- %.4f, %.4f +- %.4f, %.4f +- %.4f\n",
                     entries[m].name.c_str(), o.trials[t], trials, f.observers, f.placed,
                     f.rmse.value, f.rmse.se, f.bias.value, f.bias.se, f.coverage.value,
                     f.coverage.se, low.value, low.se, middle.value, middle.se, high.value,
                     high.se);
        }
    }
    // Each method against the first, observer by observer.
    for (std::size_t t = 0; t < o.trials.size(); ++t)
        for (std::size_t m = 1; m < entries.size(); ++m) {
            const sim::FiguresDifference d = sim::DifferenceOf(outcomes[t][0], outcomes[t][m]);
            auto within = [](sim::Figure f) {
                return std::abs(f.value) < 2 * f.se ? "within 2 SE" : "BEYOND 2 SE";
            };
            const auto label = [](const Entry& e) {
                return e.adaptiveTrials > 0 ? e.name + " " + std::to_string(e.adaptiveTrials)
                                            : e.name;
            };
            DotPrint(stdout,
                     "%s - %s, N %d, %d pairs: RMSE %+.4f +- %.4f (%s), bias %+.4f +- %.4f "
                     "(%s), coverage %+.1f +- %.1f %% (%s)\n",
                     label(entries[m]).c_str(), label(entries[0]).c_str(), o.trials[t], d.pairs,
                     d.rmse.value, d.rmse.se, within(d.rmse), d.bias.value, d.bias.se,
                     within(d.bias), d.coverage.value, d.coverage.se, within(d.coverage));
        }
    DotPrint(stdout,
             "wall time, %d run%s: median %.1f s, p95 %.1f s, worst %.1f s; load average "
             "after %s\n",
             o.runs, o.runs == 1 ? "" : "s", bench::Median(seconds), bench::Quantile(seconds, 0.95),
             bench::Worst(seconds), LoadAverage().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return Main(argc, argv);
}
