#include "Simulation.h"

#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace sim {

ObserverSeeds SeedsOf(unsigned long seed, int trialsPerStep, int index) {
    const QString run = QStringLiteral("simulated %1 N %2").arg(seed).arg(trialsPerStep);
    return {static_cast<unsigned long>(FitSeed(run + QStringLiteral(" answers"), index + 1)),
            static_cast<std::uint32_t>(FitSeed(run + QStringLiteral(" method"), index + 1)),
            FitSeed(run, index + 1)};
}

ExperimentParameters SeriesParameters(int trialsPerStep, int minMs, int maxMs) {
    ExperimentParameters p;
    p.minExposureMs = minMs;
    p.maxExposureMs = maxMs;
    p.trialsPerStep = trialsPerStep;
    p.symbolSet = SymbolSetKind::Digits;
    p.layout = LayoutKind::Row;
    p.symbolCount = 1;
    return p;
}

std::unique_ptr<SimulatedSeries> RunSeries(const SeriesMethod& method, const Observer& observer,
                                           const ExperimentParameters& params,
                                           const ObserverSeeds& seeds) {
    const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937),
                                                           gsl_rng_free);
    gsl_rng_set(rng.get(), seeds.answers);
    std::unique_ptr<SimulatedSeries> series = method.start(params, seeds.method);
    const int planned = method.plannedTrials(params);
    for (int trial = 0; trial < 10 * planned; ++trial) {
        const std::optional<int> step = series->nextStep();
        if (!step)
            break;
        const double progress = planned > 1 ? std::min(1.0, trial / double(planned - 1)) : 0;
        const double share = RightShare(observer, ExposureMsOf(*step), progress);
        series->answer(gsl_ran_bernoulli(rng.get(), share) == 1);
    }
    return series;
}

ObserverOutcome RunObserver(const SeriesMethod& method, const Observer& observer,
                            const ExperimentParameters& params, const ObserverSeeds& seeds,
                            int resamples) {
    const SeriesSummary s =
        RunSeries(method, observer, params, seeds)->summarise(seeds.fit, resamples);
    ObserverOutcome o;
    if (!s.placed || !(s.t50Ms > 0))
        return o;
    const double truth = observer.t50Ms();
    o.placed = true;
    o.error = std::log(s.t50Ms) - observer.mu;
    o.covered = s.lowMs <= truth && truth <= s.highMs;
    return o;
}

namespace {

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// The sample covariance of two equally long samples (n - 1).
double Covariance(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = x.size();
    if (n < 2)
        return 0;
    const double mx = Mean(x), my = Mean(y);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (x[i] - mx) * (y[i] - my);
    return sum / double(n - 1);
}

// A mean with its standard error.
Figure MeanOf(const std::vector<double>& v) {
    if (v.empty())
        return {std::nan(""), std::nan("")};
    return {Mean(v), std::sqrt(Covariance(v, v) / double(v.size()))};
}

// sqrt(mean x) less sqrt(mean y) (y empty: sqrt(mean x) alone), its error by
// the delta method over the means' covariance.
Figure RootDifference(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = x.size();
    if (n == 0)
        return {std::nan(""), std::nan("")};
    const double rx = std::sqrt(Mean(x));
    const double gx = rx > 0 ? 1 / (2 * rx) : 0;
    if (y.empty())
        return {rx, gx * std::sqrt(Covariance(x, x) / double(n))};
    const double ry = std::sqrt(Mean(y));
    const double gy = ry > 0 ? 1 / (2 * ry) : 0;
    const double variance =
        (gx * gx * Covariance(x, x) + gy * gy * Covariance(y, y) - 2 * gx * gy * Covariance(x, y)) /
        double(n);
    return {ry - rx, std::sqrt(std::max(0.0, variance))};
}

Figure Percent(Figure f) {
    return {100 * f.value, 100 * f.se};
}

} // namespace

MethodFigures FiguresOf(const std::vector<ObserverOutcome>& outcomes) {
    std::vector<double> errors, squares, covered;
    for (const ObserverOutcome& o : outcomes) {
        covered.push_back(o.covered ? 1 : 0);
        if (!o.placed)
            continue;
        errors.push_back(o.error);
        squares.push_back(o.error * o.error);
    }
    MethodFigures f;
    f.observers = int(outcomes.size());
    f.placed = int(errors.size());
    f.rmse = RootDifference(squares, {});
    f.bias = MeanOf(errors);
    f.coverage = Percent(MeanOf(covered));
    return f;
}

FiguresDifference DifferenceOf(const std::vector<ObserverOutcome>& first,
                               const std::vector<ObserverOutcome>& second) {
    std::vector<double> squaresFirst, squaresSecond, errorDifferences, coverDifferences;
    const std::size_t n = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < n; ++i) {
        coverDifferences.push_back(double(second[i].covered) - double(first[i].covered));
        if (!first[i].placed || !second[i].placed)
            continue;
        squaresFirst.push_back(first[i].error * first[i].error);
        squaresSecond.push_back(second[i].error * second[i].error);
        errorDifferences.push_back(second[i].error - first[i].error);
    }
    FiguresDifference d;
    d.pairs = int(errorDifferences.size());
    d.rmse = RootDifference(squaresFirst, squaresSecond);
    d.bias = MeanOf(errorDifferences);
    d.coverage = Percent(MeanOf(coverDifferences));
    return d;
}

Outcomes Simulate(const SimulationRequest& r) {
    const std::size_t methods = r.methods.size(), observers = r.observers.size();
    Outcomes out(r.trials.size(), std::vector<std::vector<ObserverOutcome>>(
                                      methods, std::vector<ObserverOutcome>(observers)));
    const std::size_t jobs = r.trials.size() * methods * observers;
    std::vector<ExperimentParameters> params;
    for (int n : r.trials)
        params.push_back(SeriesParameters(n));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t job = next++; job < jobs; job = next++) {
            const std::size_t o = job % observers, m = job / observers % methods,
                              t = job / observers / methods;
            out[t][m][o] = RunObserver(*r.methods[m], r.observers[o], params[t],
                                       SeedsOf(r.seed, r.trials[t], int(o)), r.resamples);
        }
    };
    const int threads =
        r.threads > 0 ? r.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return out;
}

} // namespace sim
