#include "fit/PsychometricFit.h"

#include "params/ParameterRules.h"
#include "platform/Conversions.h"

#include <QCryptographicHash>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_multimin.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>
#include <gsl/gsl_roots.h>
#include <gsl/gsl_sort.h>
#include <gsl/gsl_statistics_double.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <thread>

namespace {

// The bounds of the search. mu is held within 1 ms .. 100 s only so that a
// series with nothing to stop it (a threshold far off the exposures run)
// ends somewhere; sigma and lambda are held where the model wants them.
const double kMuLow = 0;
const double kMuHigh = std::log(1e5);
const double kLogSigmaLow = std::log(0.01);
const double kLogSigmaHigh = std::log(5.0);
constexpr double kLambdaHigh = 0.1;
// Probabilities are kept off 0 and 1 by this much, so that a logarithm is
// always finite.
constexpr double kTiny = 1e-300;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One step of one series as the likelihood sees it.
struct Observation {
    double logMs = 0;
    double right = 0;
    double trials = 0;
    double guess = 0;
};
using Observations = std::vector<Observation>;

struct Curve {
    double mu = 0;
    double sigma = 1;
    double lambda = 0;
};

double PsiOf(const Curve& c, double logMs, double guess) {
    const double z = (logMs - c.mu) / c.sigma;
    return guess + (1 - guess - c.lambda) * gsl_cdf_ugaussian_P(z);
}

double ThresholdMs(const Curve& c, double level) {
    return std::exp(c.mu + c.sigma * gsl_cdf_ugaussian_Pinv(level));
}

// Per step, at one mu and sigma: the normal's two tails and its density,
// all a likelihood at any lambda needs.
struct Tails {
    std::vector<double> p, q, density;
};

void TailsAt(const Observations& data, double mu, double sigma, Tails& t) {
    t.p.resize(data.size());
    t.q.resize(data.size());
    t.density.resize(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double z = (data[i].logMs - mu) / sigma;
        // The smaller tail from GSL, the other as its complement: both keep
        // their digits.
        if (z < 0) {
            t.p[i] = gsl_cdf_ugaussian_P(z);
            t.q[i] = 1 - t.p[i];
        } else {
            t.q[i] = gsl_cdf_ugaussian_Q(z);
            t.p[i] = 1 - t.q[i];
        }
        t.density[i] = gsl_ran_ugaussian_pdf(z);
    }
}

// psi and 1 - psi, the latter written as lambda + scale * Q so that it
// keeps its digits where psi is close to 1.
struct Chances {
    double right, wrong;
};
Chances ChancesAt(const Observation& o, const Tails& t, std::size_t i, double lambda) {
    const double scale = 1 - o.guess - lambda;
    return {std::max(o.guess + scale * t.p[i], kTiny), std::max(lambda + scale * t.q[i], kTiny)};
}

// The log-likelihood at mu, sigma (through the tails) and lambda, and, when
// asked, its gradient in (mu, sigma, lambda).
double LogLikelihoodAt(const Observations& data, const Tails& t, const Curve& c,
                       std::array<double, 3>* gradient) {
    double ll = 0;
    double dMu = 0, dSigma = 0, dLambda = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Observation& o = data[i];
        const Chances chance = ChancesAt(o, t, i, c.lambda);
        const double wrong = o.trials - o.right;
        if (o.right > 0)
            ll += o.right * std::log(chance.right);
        if (wrong > 0)
            ll += wrong * std::log(chance.wrong);
        if (gradient) {
            const double dPsi = o.right / chance.right - wrong / chance.wrong;
            const double z = (o.logMs - c.mu) / c.sigma;
            const double density = (1 - o.guess - c.lambda) * t.density[i] / c.sigma;
            dMu -= dPsi * density;
            dSigma -= dPsi * density * z;
            dLambda -= dPsi * t.p[i];
        }
    }
    if (gradient)
        *gradient = {dMu, dSigma, dLambda};
    return ll;
}

double LogLikelihood(const Observations& data, const Curve& c,
                     std::array<double, 3>* gradient = nullptr) {
    Tails t;
    TailsAt(data, c.mu, c.sigma, t);
    return LogLikelihoodAt(data, t, c, gradient);
}

// d LL / d lambda at mu, sigma (through the tails).
double LambdaSlope(const Observations& data, const Tails& t, double lambda) {
    double slope = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Observation& o = data[i];
        const Chances chance = ChancesAt(o, t, i, lambda);
        slope += t.p[i] * ((o.trials - o.right) / chance.wrong - o.right / chance.right);
    }
    return slope;
}

// The saturated model: each step its own share.
double SaturatedLogLikelihood(const Observations& data) {
    double ll = 0;
    for (const Observation& o : data) {
        const double wrong = o.trials - o.right;
        if (o.right > 0)
            ll += o.right * std::log(o.right / o.trials);
        if (wrong > 0)
            ll += wrong * std::log(wrong / o.trials);
    }
    return ll;
}

// The lapse rate is profiled out. At a given mu and sigma psi is linear in
// lambda, so the log-likelihood is concave in it and its maximum over
// [0, 0.1] is a bound where the slope there points out of the interval, or
// else the one root of the slope, which GSL's Brent solver brackets and
// finds. The optimiser then works on mu and sigma alone: the profile's
// gradient is the likelihood's own in mu and sigma at that lambda (where the
// slope in lambda is zero, or lambda is held on a bound). So a series without
// lapses (lambda = 0) is found as exactly as one with them, with no crawl
// towards a bound.
//
// mu and sigma are mapped from unbounded numbers u: each a bound plus its
// range times sin^2(u), sigma on a log scale. The bounds are reached at
// finite u, where the gradient in u is zero: a maximum on a bound is a plain
// stationary point.
struct Mapped {
    double mu, sigma;
    std::array<double, 2> slope; // d parameter / d u
};

Mapped FromUnbounded(const double* u) {
    const double s0 = std::sin(u[0]), s1 = std::sin(u[1]);
    Mapped m;
    m.mu = kMuLow + (kMuHigh - kMuLow) * s0 * s0;
    m.sigma = std::exp(kLogSigmaLow + (kLogSigmaHigh - kLogSigmaLow) * s1 * s1);
    m.slope = {(kMuHigh - kMuLow) * std::sin(2 * u[0]),
               m.sigma * (kLogSigmaHigh - kLogSigmaLow) * std::sin(2 * u[1])};
    return m;
}

// A start a little inside the bounds: on a bound the gradient in u is zero
// and the optimiser could not leave it.
std::array<double, 2> ToUnbounded(const Curve& c) {
    const auto angle = [](double fraction) {
        return std::asin(std::sqrt(std::clamp(fraction, 0.002, 0.998)));
    };
    return {angle((c.mu - kMuLow) / (kMuHigh - kMuLow)),
            angle((std::log(c.sigma) - kLogSigmaLow) / (kLogSigmaHigh - kLogSigmaLow))};
}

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

// The search: GSL's vector BFGS (bfgs2, Fletcher's line search) with the
// analytic gradient of the profile, lambda by GSL's Brent root solver. A
// resample is found from the fit of the data in a few iterations.
class Optimiser {
public:
    Optimiser()
        : m_minimiser(gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_vector_bfgs2, 2)),
          m_start(gsl_vector_alloc(2)), m_root(gsl_root_fsolver_alloc(gsl_root_fsolver_brent)) {}
    ~Optimiser() {
        gsl_root_fsolver_free(m_root);
        gsl_vector_free(m_start);
        gsl_multimin_fdfminimizer_free(m_minimiser);
    }
    Optimiser(const Optimiser&) = delete;
    Optimiser& operator=(const Optimiser&) = delete;

    // The best lapse rate at mu and sigma, and the log-likelihood there.
    Estimate Profile(const Observations& data, double mu, double sigma,
                     std::array<double, 3>* gradient = nullptr) {
        TailsAt(data, mu, sigma, m_tails);
        Estimate e;
        e.curve = {mu, sigma, BestLambda(data)};
        e.logLikelihood = LogLikelihoodAt(data, m_tails, e.curve, gradient);
        return e;
    }

    Estimate Run(const Observations& data, const Curve& start, Effort effort) {
        m_data = &data;
        gsl_multimin_function_fdf function{};
        function.n = 2;
        function.f = [](const gsl_vector* u, void* self) {
            double f = 0;
            static_cast<Optimiser*>(self)->Evaluate(u, &f, nullptr);
            return f;
        };
        function.df = [](const gsl_vector* u, void* self, gsl_vector* g) {
            double f = 0;
            static_cast<Optimiser*>(self)->Evaluate(u, &f, g);
        };
        function.fdf = [](const gsl_vector* u, void* self, double* f, gsl_vector* g) {
            static_cast<Optimiser*>(self)->Evaluate(u, f, g);
        };
        function.params = this;
        const std::array<double, 2> u = ToUnbounded(start);
        for (std::size_t i = 0; i < 2; ++i)
            gsl_vector_set(m_start, i, u[i]);
        gsl_multimin_fdfminimizer_set(m_minimiser, &function, m_start, 0.05, 0.1);
        double previous = m_minimiser->f;
        for (int i = 0; i < effort.iterations; ++i) {
            // Any status but success is a search that can go no further
            // (the line search found no lower point): its point is the answer.
            if (gsl_multimin_fdfminimizer_iterate(m_minimiser) != GSL_SUCCESS)
                break;
            if (gsl_multimin_test_gradient(m_minimiser->gradient, effort.gradient) == GSL_SUCCESS)
                break;
            if (previous - m_minimiser->f < effort.change)
                break;
            previous = m_minimiser->f;
        }
        const Mapped m = FromUnbounded(m_minimiser->x->data);
        return Profile(data, m.mu, m.sigma);
    }

    // The best of several starts.
    Estimate Best(const Observations& data, const std::vector<Curve>& starts, Effort effort) {
        Estimate best;
        for (const Curve& start : starts) {
            const Estimate e = Run(data, start, effort);
            if (e.logLikelihood > best.logLikelihood)
                best = e;
        }
        return best;
    }

private:
    void Evaluate(const gsl_vector* u, double* f, gsl_vector* g) {
        const Mapped m = FromUnbounded(u->data);
        std::array<double, 3> gradient{};
        *f = -Profile(*m_data, m.mu, m.sigma, g ? &gradient : nullptr).logLikelihood;
        if (g)
            for (std::size_t i = 0; i < 2; ++i)
                gsl_vector_set(g, i, -gradient[i] * m.slope[i]);
    }

    double BestLambda(const Observations& data) {
        // Written so that a slope that is no number ends on a bound: the
        // solver is only ever given an interval the root lies in.
        if (!(LambdaSlope(data, m_tails, 0) > 0))
            return 0;
        if (!(LambdaSlope(data, m_tails, kLambdaHigh) < 0))
            return kLambdaHigh;
        struct Slope {
            const Observations* data;
            const Tails* tails;
        } slope{&data, &m_tails};
        gsl_function function{};
        function.function = [](double lambda, void* s) {
            const auto* sl = static_cast<const Slope*>(s);
            return LambdaSlope(*sl->data, *sl->tails, lambda);
        };
        function.params = &slope;
        gsl_root_fsolver_set(m_root, &function, 0, kLambdaHigh);
        for (int i = 0; i < 100; ++i) {
            if (gsl_root_fsolver_iterate(m_root) != GSL_SUCCESS)
                break;
            if (gsl_root_test_interval(gsl_root_fsolver_x_lower(m_root),
                                       gsl_root_fsolver_x_upper(m_root), 1e-13, 0) == GSL_SUCCESS)
                break;
        }
        return gsl_root_fsolver_root(m_root);
    }

    gsl_multimin_fdfminimizer* m_minimiser;
    gsl_vector* m_start;
    gsl_root_fsolver* m_root;
    Tails m_tails;
    const Observations* m_data = nullptr;
};

// The starts of a fit of the data: the best few points of a coarse grid
// over thresholds from below the shortest to above the longest exposure and
// slopes from steep to flat, each with its best lapse rate.
std::vector<Curve> GridStarts(Optimiser& optimiser, const Observations& data, int count) {
    static const std::array<double, 11> kMs{30, 55, 110, 165, 220, 330, 440, 550, 770, 990, 1600};
    static const std::array<double, 6> kSigma{0.03, 0.1, 0.25, 0.5, 1.0, 2.5};
    std::vector<Estimate> grid;
    for (double ms : kMs)
        for (double sigma : kSigma)
            grid.push_back(optimiser.Profile(data, std::log(ms), sigma));
    std::partial_sort(
        grid.begin(), grid.begin() + count, grid.end(),
        [](const Estimate& a, const Estimate& b) { return a.logLikelihood > b.logLikelihood; });
    std::vector<Curve> starts;
    for (int i = 0; i < count; ++i)
        starts.push_back(grid[static_cast<std::size_t>(i)].curve);
    return starts;
}

Estimate FitData(Optimiser& optimiser, const Observations& data,
                 const std::vector<Curve>& extraStarts = {}) {
    std::vector<Curve> starts = GridStarts(optimiser, data, 4);
    starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
    return optimiser.Best(data, starts, kThorough);
}

// The steps with trials in increasing order, a step given twice as one.
Observations ObservationsOf(const SeriesCounts& counts, double guess) {
    std::map<int, std::pair<double, double>> byStep;
    for (const StepCounts& c : counts)
        if (c.trials > 0) {
            byStep[c.step].first += c.right;
            byStep[c.step].second += c.trials;
        }
    Observations data;
    for (const auto& [step, rightAndTrials] : byStep)
        data.push_back({std::log(double(ExposureMsOf(step))), rightAndTrials.first,
                        rightAndTrials.second, guess});
    return data;
}

// The same counts drawn afresh from a curve.
void Resample(const gsl_rng* rng, const Curve& curve, Observations& data) {
    for (Observation& o : data) {
        const double psi = std::clamp(PsiOf(curve, o.logMs, o.guess), 0.0, 1.0);
        o.right = gsl_ran_binomial(rng, psi, static_cast<unsigned>(o.trials));
    }
}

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

// The 2.5 % and 97.5 % points.
std::pair<double, double> PercentileInterval(std::vector<double> values) {
    if (values.empty())
        return {kNaN, kNaN};
    gsl_sort(values.data(), 1, values.size());
    return {gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), 0.025),
            gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), 0.975)};
}

double MonteCarloP(int reached, int resamples) {
    return resamples > 0 ? (1.0 + reached) / (1.0 + resamples) : kNaN;
}

ThresholdPlace PlaceOf(double ms, double shortest, double longest) {
    if (ms < shortest)
        return ThresholdPlace::Below;
    if (ms > longest)
        return ThresholdPlace::Above;
    return ThresholdPlace::Inside;
}

// A resample's threshold held within the exposures run, counted where it
// was held.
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

SeriesCounts CountsFromRow(const ResultRows& rows, int row, const ExperimentParameters& params) {
    SeriesCounts counts;
    if (row < 0 || row >= int(rows.size()))
        return counts;
    const std::int32_t n = params.trialsPerStep;
    for (std::int32_t step = std::max(1, MinStep(params));
         step <= std::min(kMaxExposureStep, MaxStep(params)); ++step) {
        // A cell is a sum of 1/N: N times it is the count within rounding.
        const double share = rows[std::size_t(row)][std::size_t(step)];
        const auto right = std::clamp<std::int64_t>(Round(share * n), 0, n);
        counts.push_back({step, int(right), int(n)});
    }
    return counts;
}

SeriesCounts CountsFromRow(const ExperimentState& state, int row) {
    return CountsFromRow(state.ResultMatrix, row, state.Params);
}

SeriesCounts CountsFromTrials(const std::vector<TrialRecord>& trials, std::int32_t subject) {
    std::map<int, StepCounts> byStep;
    for (const TrialRecord& t : trials) {
        if (t.subject != subject)
            continue;
        StepCounts& c = byStep[t.step];
        c.step = t.step;
        ++c.trials;
        if (t.right)
            ++c.right;
    }
    SeriesCounts counts;
    for (const auto& [step, c] : byStep)
        counts.push_back(c);
    return counts;
}

int SymbolSetSize(SymbolSetKind set) {
    switch (set) {
    case SymbolSetKind::Digits:
        return 10;
    case SymbolSetKind::Letters:
        return 26;
    case SymbolSetKind::DigitsAndLetters:
        return 36;
    case SymbolSetKind::AllSymbols:
        return 64;
    }
    return 1;
}

double GuessRate(const ExperimentParameters& params) {
    // As many symbols as the generator draws: the layout's count, at most 9.
    const int count = std::clamp(StimulusLength(params.layout, params.symbolCount), 0, 9);
    return std::pow(double(SymbolSetSize(params.symbolSet)), -count);
}

namespace {
std::uint64_t SeedOf(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    std::uint64_t seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | static_cast<std::uint8_t>(digest[i]);
    return seed;
}
} // namespace

std::uint64_t FitSeed(const QString& runId, int number) {
    return SeedOf(runId + QStringLiteral("\nfit ") + QString::number(number));
}

std::uint64_t ComparisonSeed(const QString& runId, int first, int second) {
    return SeedOf(runId + QStringLiteral("\ncomparison ") + QString::number(first) +
                  QLatin1Char(' ') + QString::number(second));
}

FitResult FitSeries(const SeriesCounts& counts, double guessRate, std::uint64_t seed,
                    int resamples) {
    resamples = std::max(resamples, 0);
    Optimiser optimiser;
    const Observations data = ObservationsOf(counts, guessRate);
    Estimate estimate;
    FitResult r = FitWithoutResamples(optimiser, data, guessRate, seed, resamples, &estimate);
    if (!r.fitted() || resamples == 0)
        return r;

    Generator generator(seed);
    Observations drawn = data;
    std::vector<double> t50s, t75s;
    t50s.reserve(std::size_t(resamples));
    t75s.reserve(std::size_t(resamples));
    int devianceReached = 0;
    for (int i = 0; i < resamples; ++i) {
        Resample(generator.rng, estimate.curve, drawn);
        const Estimate e = optimiser.Run(drawn, estimate.curve, kResample);
        const double deviance = 2 * (SaturatedLogLikelihood(drawn) - e.logLikelihood);
        if (deviance >= r.deviance)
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
    c.sharedLogLikelihood = c.lrStatistic = c.lrP = kNaN;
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
    c.differencePlaced =
        c.first.t50.place == ThresholdPlace::Inside && c.second.t50.place == ThresholdPlace::Inside;
    c.t50DifferenceMs = c.second.t50.ms - c.first.t50.ms;
    if (resamples == 0)
        return c;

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
        const Estimate s = optimiser.Run(drawnBoth, shared.curve, kResample);
        const double a = std::max(LogLikelihood(drawnA, s.curve, nullptr),
                                  optimiser.Run(drawnA, s.curve, kResample).logLikelihood);
        const double b = std::max(LogLikelihood(drawnB, s.curve, nullptr),
                                  optimiser.Run(drawnB, s.curve, kResample).logLikelihood);
        if (statistic(a, b, s.logLikelihood) >= c.lrStatistic)
            ++lrReached;
        // Each from its own curve: the difference's spread.
        Resample(generator.rng, fitA.curve, drawnA);
        Resample(generator.rng, fitB.curve, drawnB);
        const double t50A =
            HeldWithin(ThresholdMs(optimiser.Run(drawnA, fitA.curve, kResample).curve, 0.5),
                       c.first.shortestMs, c.first.longestMs, heldA);
        const double t50B =
            HeldWithin(ThresholdMs(optimiser.Run(drawnB, fitB.curve, kResample).curve, 0.5),
                       c.second.shortestMs, c.second.longestMs, heldB);
        differences.push_back(t50B - t50A);
    }
    c.lrP = MonteCarloP(lrReached, resamples);
    std::tie(c.differenceLowMs, c.differenceHighMs) = PercentileInterval(std::move(differences));
    return c;
}

double FittedShare(const FitResult& fit, double ms) {
    if (!(ms > 0))
        return fit.guessRate;
    return PsiOf({fit.mu, fit.sigma, fit.lambda}, std::log(ms), fit.guessRate);
}
