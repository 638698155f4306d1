// The search for the curve of most likelihood within its bounds.

#include "fit/FitOptimiser.h"

#include "fit/PsychometricFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace fit {

namespace {

// The bounds of the search. mu is held within 1 ms .. 100 s only so that a
// series with nothing to stop it (a threshold far off the exposures run)
// ends somewhere; sigma and lambda are held where the model wants them.
const double kMuLow = 0;
const double kMuHigh = std::log(1e5);
const double kLogSigmaLow = std::log(kSigmaBounds.low);
const double kLogSigmaHigh = std::log(kSigmaBounds.high);
constexpr double kLambdaHigh = kLambdaBounds.high;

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

} // namespace

Optimiser::Optimiser()
    : m_minimiser(gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_vector_bfgs2, 2)),
      m_start(gsl_vector_alloc(2)), m_root(gsl_root_fdfsolver_alloc(gsl_root_fdfsolver_newton)) {}

Optimiser::~Optimiser() {
    gsl_root_fdfsolver_free(m_root);
    gsl_vector_free(m_start);
    gsl_multimin_fdfminimizer_free(m_minimiser);
}

Estimate Optimiser::Profile(const Observations& data, double mu, double sigma,
                            std::array<double, 3>* gradient) {
    m_lastKnown = false;
    return ProfileAgain(data, mu, sigma, gradient);
}

Estimate Optimiser::ProfileAgain(const Observations& data, double mu, double sigma,
                                 std::array<double, 3>* gradient) {
    if (m_lastKnown && mu == m_last.curve.mu && sigma == m_last.curve.sigma) {
        if (gradient) {
            if (!m_lastHasDensity)
                DensityAt(data, mu, sigma, m_tails);
            m_lastHasDensity = true;
            *gradient = GradientAt(data, m_tails, m_last.curve);
        }
        return m_last;
    }
    TailsAt(data, mu, sigma, m_tails, gradient != nullptr);
    m_last.curve = {mu, sigma, BestLambda(data)};
    m_last.logLikelihood = LogLikelihoodAt(data, m_tails, m_last.curve, gradient);
    m_lastKnown = true;
    m_lastHasDensity = gradient != nullptr;
    return m_last;
}

Estimate Optimiser::Run(const Observations& data, const Curve& start, Effort effort) {
    m_data = &data;
    m_lastKnown = false;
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
        // Not judged at the first iterate: from a start on a flat stretch
        // (a step of a curve far from the steps run) it has barely moved.
        if (i == 0) {
            previous = m_minimiser->f;
            continue;
        }
        if (gsl_multimin_test_gradient(m_minimiser->gradient, effort.gradient) == GSL_SUCCESS)
            break;
        if (previous - m_minimiser->f < effort.change)
            break;
        previous = m_minimiser->f;
    }
    const Mapped m = FromUnbounded(m_minimiser->x->data);
    return ProfileAgain(data, m.mu, m.sigma, nullptr);
}

Estimate Optimiser::Best(const Observations& data, const std::vector<Curve>& starts,
                         Effort effort) {
    Estimate best;
    for (const Curve& start : starts) {
        const Estimate e = Run(data, start, effort);
        if (e.logLikelihood > best.logLikelihood)
            best = e;
    }
    return best;
}

void Optimiser::Evaluate(const gsl_vector* u, double* f, gsl_vector* g) {
    const Mapped m = FromUnbounded(u->data);
    std::array<double, 3> gradient{};
    *f = -ProfileAgain(*m_data, m.mu, m.sigma, g ? &gradient : nullptr).logLikelihood;
    if (g)
        for (std::size_t i = 0; i < 2; ++i)
            gsl_vector_set(g, i, -gradient[i] * m.slope[i]);
}

namespace {

// Newton's steps in lambda end when one moves it by less than this share of
// itself; relative, since near 0 the slope is all but a hyperbola, whose
// steps are as small as lambda itself.
constexpr double kLambdaTolerance = 1e-10;

// The slope in lambda as GSL's Newton solver sees it, with its derivative.
// Each evaluation within [0, 0.1] also narrows the bracket the root lies in,
// since the slope falls with lambda; `low` and `high` stay beyond [0, 0.1]
// until the slope there is known. The last point is kept: GSL asks for the
// slope and its derivative apart at a start.
struct LambdaBracket {
    const Observations* data;
    const Tails* tails;
    double low = -1, high = 2;
    double at = std::numeric_limits<double>::quiet_NaN();
    double slope = 0, curvature = -1;
    // Whether the slope at `at` is a number, and whether Newton's step from
    // there means anything (the curvature is infinite where 1 - psi is 0).
    bool number = false, steps = false;

    void At(double lambda) {
        if (lambda == at)
            return;
        at = lambda;
        slope = LambdaSlope(*data, *tails, lambda, &curvature);
        if (lambda >= 0 && lambda <= kLambdaHigh) {
            if (slope > 0)
                low = std::max(low, lambda);
            else if (slope <= 0)
                high = std::min(high, lambda);
        }
        number = !std::isnan(slope);
        steps = std::isfinite(slope) && std::isfinite(curvature) && curvature < 0;
        // GSL would stop the program on a slope that is no number or one
        // without a curvature; it is shown a step of nothing instead.
        if (!steps) {
            slope = 0;
            curvature = -1;
        }
    }
};

} // namespace

double Optimiser::BestLambda(const Observations& data) {
    LambdaBracket bracket{&data, &m_tails};
    gsl_function_fdf function{};
    function.f = [](double lambda, void* b) {
        auto* bracket = static_cast<LambdaBracket*>(b);
        bracket->At(lambda);
        return bracket->slope;
    };
    function.df = [](double lambda, void* b) {
        auto* bracket = static_cast<LambdaBracket*>(b);
        bracket->At(lambda);
        return bracket->curvature;
    };
    function.fdf = [](double lambda, void* b, double* slope, double* curvature) {
        auto* bracket = static_cast<LambdaBracket*>(b);
        bracket->At(lambda);
        *slope = bracket->slope;
        *curvature = bracket->curvature;
    };
    function.params = &bracket;
    // Newton's steps from the last lapse rate found, which the search's
    // next point barely moves. Instead of a step that would leave the
    // bracket the bound not yet tried is taken, instead of one that would
    // not halve the step before it (the slope is all but a hyperbola where
    // 1 - psi nears 0) the bracket's middle. The maximum is a bound where
    // the slope there points out of [0, 0.1]; a slope that is no number
    // there ends on it.
    double x = std::clamp(m_lambda, 0.0, kLambdaHigh);
    double stepBefore = kLambdaHigh;
    gsl_root_fdfsolver_set(m_root, &function, x);
    for (int i = 0; i < 100; ++i) {
        if (bracket.high <= 0 || (!bracket.number && x == 0))
            return m_lambda = 0;
        if (bracket.low >= kLambdaHigh || (!bracket.number && x == kLambdaHigh))
            return m_lambda = kLambdaHigh;
        const double low = std::max(bracket.low, 0.0);
        const double high = std::min(bracket.high, kLambdaHigh);
        if (high - low < 1e-13)
            return m_lambda = (low + high) / 2;
        if (bracket.steps && bracket.slope == 0)
            return m_lambda = x;
        // The step GSL's solver takes from x, taken only where it stays
        // within the bracket and at least halves the step before it.
        const double next = bracket.steps ? x - bracket.slope / bracket.curvature
                                          : std::numeric_limits<double>::quiet_NaN();
        if (gsl_root_test_delta(next, x, 0, kLambdaTolerance) == GSL_SUCCESS)
            return m_lambda = x;
        if (next > low && next < high && std::abs(next - x) < stepBefore / 2) {
            gsl_root_fdfsolver_iterate(m_root);
            const double reached = gsl_root_fdfsolver_root(m_root);
            if (gsl_root_test_delta(reached, x, 0, kLambdaTolerance) == GSL_SUCCESS)
                return m_lambda = reached;
            stepBefore = std::abs(reached - x);
            x = reached;
            continue;
        }
        if (!(next > low) && bracket.low < 0)
            x = 0;
        else if (!(next < high) && bracket.high > kLambdaHigh)
            x = kLambdaHigh;
        else
            x = (low + high) / 2;
        stepBefore = (high - low) / 2;
        gsl_root_fdfsolver_set(m_root, &function, x);
    }
    return m_lambda = x;
}

namespace {

// A coarse grid over thresholds from below the shortest to above the
// longest exposure and slopes from steep to flat, leaving out the points
// where the curve is one flat stretch over every step run: there the
// likelihood is a plateau whose gradient is nothing, which no search leaves,
// and its points, all equal, would crowd out the grid's informative ones.
std::vector<Curve> GridPoints(const Observations& data) {
    static const std::array<double, 11> kMs{30, 55, 110, 165, 220, 330, 440, 550, 770, 990, 1600};
    static const std::array<double, 6> kSigma{0.03, 0.1, 0.25, 0.5, 1.0, 2.5};
    constexpr double kFlatZ = 6;
    std::vector<Curve> points;
    for (double ms : kMs)
        for (double sigma : kSigma) {
            const double mu = std::log(ms);
            const bool flat =
                std::all_of(data.begin(), data.end(),
                            [&](const Observation& o) { return o.logMs - mu > kFlatZ * sigma; }) ||
                std::all_of(data.begin(), data.end(),
                            [&](const Observation& o) { return mu - o.logMs > kFlatZ * sigma; });
            if (!flat)
                points.push_back({mu, sigma, 0});
        }
    return points;
}

// The starts of a fit of the data: the best few points of the grid, each
// with its best lapse rate.
std::vector<Curve> GridStarts(Optimiser& optimiser, const Observations& data, std::size_t count) {
    std::vector<Estimate> grid;
    for (const Curve& c : GridPoints(data))
        grid.push_back(optimiser.Profile(data, c.mu, c.sigma));
    count = std::min(count, grid.size());
    std::partial_sort(
        grid.begin(), grid.begin() + std::ptrdiff_t(count), grid.end(),
        [](const Estimate& a, const Estimate& b) { return a.logLikelihood > b.logLikelihood; });
    std::vector<Curve> starts;
    for (std::size_t i = 0; i < count; ++i)
        starts.push_back(grid[i].curve);
    return starts;
}

} // namespace

std::vector<Curve> RidgeStarts(const Observations& data) {
    std::vector<double> x;
    for (const Observation& o : data)
        x.push_back(o.logMs);
    std::sort(x.begin(), x.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    // The steps themselves, where a steep curve passes through one step's
    // share, and the boundaries between them, where it is a step between
    // two; beyond the ends by half a step's width.
    std::vector<double> places;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double below = i > 0 ? x[i] - x[i - 1] : x.size() > 1 ? x[1] - x[0] : 0.1;
        places.push_back(x[i] - below / 2);
        places.push_back(x[i]);
    }
    if (!x.empty())
        places.push_back(x.back() + (x.size() > 1 ? x.back() - x[x.size() - 2] : 0.1) / 2);
    std::vector<Curve> starts;
    for (double sigma : {std::exp(kLogSigmaLow), std::exp(kLogSigmaHigh)})
        for (double mu : places)
            starts.push_back({std::clamp(mu, kMuLow, kMuHigh), sigma, 0});
    // mu on either bound, where a flat curve leans over all the steps (all
    // but one trial right, say): sigma such that the nearest step lies 1, 2
    // and 4 of them away. A steeper curve there is a plateau.
    if (!x.empty())
        for (const auto& [mu, distance] :
             {std::pair{kMuLow, x.front() - kMuLow}, std::pair{kMuHigh, kMuHigh - x.back()}})
            for (double z : {1.0, 2.0, 4.0})
                starts.push_back(
                    {mu, std::clamp(distance / z, std::exp(kLogSigmaLow), std::exp(kLogSigmaHigh)),
                     0});
    return starts;
}

Estimate FitData(Optimiser& optimiser, const Observations& data,
                 const std::vector<Curve>& extraStarts) {
    std::vector<Curve> starts = GridStarts(optimiser, data, 12);
    const std::vector<Curve> ridge = RidgeStarts(data);
    starts.insert(starts.end(), ridge.begin(), ridge.end());
    starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
    return optimiser.Best(data, starts, kThorough);
}

namespace {

// The ranking's lapse rates, those ProfileCeiling takes.
constexpr std::array<double, 3> kRankLambdas{0, 0.05, kLambdaHigh};
static_assert(kRankLambdas[0] == 0 && kRankLambdas[2] == 2 * kRankLambdas[1] &&
              kRankLambdas[2] == kLambdaHigh);
// The ranking's rows are summed four at a time.
constexpr std::size_t kRowBlock = 4;

// sum += factor * row over n numbers, n a whole number of blocks: written
// out a block at a time, on arrays apart, for the compiler's vector steps.
void AddTimes(double* __restrict sum, double factor, const double* __restrict row, std::size_t n) {
    for (std::size_t i = 0; i < n; i += kRowBlock) {
        sum[i] += factor * row[i];
        sum[i + 1] += factor * row[i + 1];
        sum[i + 2] += factor * row[i + 2];
        sum[i + 3] += factor * row[i + 3];
    }
}

// How many ridge starts a resample is searched from besides the data's fit.
constexpr std::size_t kRidgeStartsPerResample = 2;
// How far below the best found a ridge start may begin and still be searched.
constexpr double kRidgeMargin = 1.0;

} // namespace

double ProfileCeiling(const double* atZeroHalfAndTop) {
    return 2 * atZeroHalfAndTop[1] - std::min(atZeroHalfAndTop[0], atZeroHalfAndTop[2]);
}

ResampleFitter::ResampleFitter(const Observations& data, const Curve& dataFit)
    : m_dataFit(dataFit), m_candidates(RidgeStarts(data)), m_steps(data.size()) {
    const std::vector<Curve> grid = GridPoints(data);
    m_candidates.insert(m_candidates.end(), grid.begin(), grid.end());
    // Step by step, each step's row of all the candidates and lapse rates:
    // a resample adds its count times a row, which runs in vector steps.
    // The row is padded with zeros to whole blocks (kRowBlock).
    const std::size_t used = m_candidates.size() * kRankLambdas.size();
    m_rows = (used + kRowBlock - 1) / kRowBlock * kRowBlock;
    m_logOdds.assign(m_rows * m_steps, 0);
    m_logAllWrong.assign(m_rows, 0);
    Tails tails;
    for (std::size_t c = 0; c < m_candidates.size(); ++c) {
        TailsAt(data, m_candidates[c].mu, m_candidates[c].sigma, tails, false);
        for (std::size_t l = 0; l < kRankLambdas.size(); ++l) {
            const std::size_t row = c * kRankLambdas.size() + l;
            for (std::size_t i = 0; i < m_steps; ++i) {
                const Chances chance = ChancesAt(data[i], tails, i, kRankLambdas[l]);
                m_logOdds[i * m_rows + row] = std::log(chance.right) - std::log(chance.wrong);
                m_logAllWrong[row] += data[i].trials * std::log(chance.wrong);
            }
        }
    }
}

Estimate ResampleFitter::Fit(Optimiser& optimiser, const Observations& drawn,
                             const std::vector<Curve>& extraStarts) const {
    // Each ridge start's best log-likelihood over the tabled lapse rates.
    std::vector<double> ll = m_logAllWrong;
    for (std::size_t i = 0; i < m_steps; ++i) {
        const double right = drawn[i].right;
        if (right == 0)
            continue;
        AddTimes(ll.data(), right, m_logOdds.data() + i * m_rows, m_rows);
    }
    std::vector<std::pair<double, std::size_t>> ranked;
    ranked.reserve(m_candidates.size());
    for (std::size_t c = 0; c < m_candidates.size(); ++c) {
        const auto lambdas = ll.begin() + std::ptrdiff_t(c * kRankLambdas.size());
        ranked.emplace_back(*std::max_element(lambdas, lambdas + kRankLambdas.size()), c);
    }
    const std::size_t count = std::min(kRidgeStartsPerResample, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(count), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Curve> starts{m_dataFit};
    starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
    Estimate best = optimiser.Best(drawn, starts, kResample);
    for (std::size_t i = 0; i < count; ++i) {
        const Curve& start = m_candidates[ranked[i].second];
        // A ridge start well below the best found is no other peak: along a
        // ridge the likelihood barely climbs. Where the table's bound on its
        // profile says so already, the profile is not worked out.
        const double lowest = best.logLikelihood - kRidgeMargin;
        if (ProfileCeiling(ll.data() + ranked[i].second * kRankLambdas.size()) < lowest ||
            optimiser.Profile(drawn, start.mu, start.sigma).logLikelihood < lowest)
            continue;
        // A few iterations tell whether it leads higher; only then is it
        // searched to the end.
        const Estimate probe = optimiser.Run(drawn, start, kProbe);
        if (probe.logLikelihood > best.logLikelihood)
            best = std::max(probe, optimiser.Run(drawn, probe.curve, kResample),
                            [](const Estimate& a, const Estimate& b) {
                                return a.logLikelihood < b.logLikelihood;
                            });
    }
    return best;
}

} // namespace fit
