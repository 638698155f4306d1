// The search for the curve of most likelihood within its bounds.

#include "fit/FitOptimiser.h"

#include <algorithm>
#include <cmath>

namespace fit {

namespace {

// The bounds of the search. mu is held within 1 ms .. 100 s only so that a
// series with nothing to stop it (a threshold far off the exposures run)
// ends somewhere; sigma and lambda are held where the model wants them.
const double kMuLow = 0;
const double kMuHigh = std::log(1e5);
const double kLogSigmaLow = std::log(0.01);
const double kLogSigmaHigh = std::log(5.0);
constexpr double kLambdaHigh = 0.1;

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
      m_start(gsl_vector_alloc(2)), m_root(gsl_root_fsolver_alloc(gsl_root_fsolver_brent)) {}

Optimiser::~Optimiser() {
    gsl_root_fsolver_free(m_root);
    gsl_vector_free(m_start);
    gsl_multimin_fdfminimizer_free(m_minimiser);
}

Estimate Optimiser::Profile(const Observations& data, double mu, double sigma,
                            std::array<double, 3>* gradient) {
    TailsAt(data, mu, sigma, m_tails);
    Estimate e;
    e.curve = {mu, sigma, BestLambda(data)};
    e.logLikelihood = LogLikelihoodAt(data, m_tails, e.curve, gradient);
    return e;
}

Estimate Optimiser::Run(const Observations& data, const Curve& start, Effort effort) {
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
    *f = -Profile(*m_data, m.mu, m.sigma, g ? &gradient : nullptr).logLikelihood;
    if (g)
        for (std::size_t i = 0; i < 2; ++i)
            gsl_vector_set(g, i, -gradient[i] * m.slope[i]);
}

double Optimiser::BestLambda(const Observations& data) {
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

namespace {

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

} // namespace

Estimate FitData(Optimiser& optimiser, const Observations& data,
                 const std::vector<Curve>& extraStarts) {
    std::vector<Curve> starts = GridStarts(optimiser, data, 4);
    starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
    return optimiser.Best(data, starts, kThorough);
}

ResampleFitter::ResampleFitter(const Observations&, const Curve& dataFit) : m_dataFit(dataFit) {}

Estimate ResampleFitter::Fit(Optimiser& optimiser, const Observations& drawn,
                             const std::vector<Curve>& extraStarts) const {
    std::vector<Curve> starts{m_dataFit};
    starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
    return optimiser.Best(drawn, starts, kResample);
}

} // namespace fit
