#pragma once

// The likelihood of the psychometric curve (PsychometricFit.h) on a series'
// counts: the curve, its thresholds, the binomial log-likelihood and its
// gradient, the slope in the lapse rate and the saturated model. Used by the
// fit's own files alone; not part of its interface.

#include "fit/FitInputs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace fit {

// One step of one series as the likelihood sees it.
struct Observation {
    double logMs = 0;
    double right = 0;
    double trials = 0;
    double guess = 0;
};
using Observations = std::vector<Observation>;

// The steps with trials in increasing order, a step given twice as one.
Observations ObservationsOf(const SeriesCounts& counts, double guess);

struct Curve {
    double mu = 0;
    double sigma = 1;
    double lambda = 0;
};

double PsiOf(const Curve& c, double logMs, double guess);
// Where F = Phi((ln t - mu) / sigma) reaches `level`, in ms.
double ThresholdMs(const Curve& c, double level);

// Per step, at one mu and sigma: the normal's two tails and its density,
// all a likelihood at any lambda needs. The density only the gradient uses:
// without `density` it is left as it was, and DensityAt adds it later at the
// same mu and sigma.
struct Tails {
    std::vector<double> p, q, density;
};
// Phi(z) and Q(z) = 1 - Phi(z): the smaller tail from GSL, the other as its
// complement, so that both keep their digits.
struct TailPair {
    double p, q;
};
TailPair TailsOfZ(double z);
void TailsAt(const Observations& data, double mu, double sigma, Tails& t, bool density = true);
void DensityAt(const Observations& data, double mu, double sigma, Tails& t);

// psi and 1 - psi at step i and lambda, each kept off 0 so that its
// logarithm is finite; the latter written as lambda + scale * Q so that it
// keeps its digits where psi is close to 1.
struct Chances {
    double right, wrong;
};
inline Chances ChancesOf(double guess, double lambda, double p, double q) {
    constexpr double kTiny = 1e-300;
    const double scale = 1 - guess - lambda;
    return {std::max(guess + scale * p, kTiny), std::max(lambda + scale * q, kTiny)};
}
inline Chances ChancesAt(const Observation& o, const Tails& t, std::size_t i, double lambda) {
    return ChancesOf(o.guess, lambda, t.p[i], t.q[i]);
}

// The log-likelihood at mu, sigma (through the tails) and lambda, and, when
// asked, its gradient in (mu, sigma, lambda).
double LogLikelihoodAt(const Observations& data, const Tails& t, const Curve& c,
                       std::array<double, 3>* gradient);
// The gradient alone, without the logarithms: for a point whose
// log-likelihood is known already.
std::array<double, 3> GradientAt(const Observations& data, const Tails& t, const Curve& c);
double LogLikelihood(const Observations& data, const Curve& c,
                     std::array<double, 3>* gradient = nullptr);

// d LL / d lambda at mu, sigma (through the tails) and, when asked, its own
// derivative in lambda, which is never above 0: LL is concave in lambda.
double LambdaSlope(const Observations& data, const Tails& t, double lambda,
                   double* curvature = nullptr);

// The saturated model: each step its own share.
double SaturatedLogLikelihood(const Observations& data);

} // namespace fit
