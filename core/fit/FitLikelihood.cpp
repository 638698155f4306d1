// The likelihood of the psychometric curve on a series' counts.

#include "fit/FitLikelihood.h"

#include "params/ParameterRules.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace fit {

// The ordered map merges and sorts at once: step 2 given as 3 of 5 and as 4 of 5 becomes one
// observation, 7 of 10. Empty counts, or none with trials, give an empty result.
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

double PsiOf(const Curve& c, double logMs, double guess) {
    const double z = (logMs - c.mu) / c.sigma;
    return guess + (1 - guess - c.lambda) * gsl_cdf_ugaussian_P(z);
}

// The level is one of F, without guessing and lapses: 0.5 gives exp(mu) whatever sigma is. It must
// lie strictly between 0 and 1, where the quantile is finite.
double ThresholdMs(const Curve& c, double level) {
    return std::exp(c.mu + c.sigma * gsl_cdf_ugaussian_Pinv(level));
}

TailPair TailsOfZ(double z) {
    if (z < 0) {
        const double p = gsl_cdf_ugaussian_P(z);
        return {p, 1 - p};
    }
    const double q = gsl_cdf_ugaussian_Q(z);
    return {1 - q, q};
}

void TailsAt(const Observations& data, double mu, double sigma, Tails& t, bool density) {
    t.p.resize(data.size());
    t.q.resize(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double z = (data[i].logMs - mu) / sigma;
        const TailPair tails = TailsOfZ(z);
        t.p[i] = tails.p;
        t.q[i] = tails.q;
    }
    if (density)
        DensityAt(data, mu, sigma, t);
    else
        t.density.resize(data.size());
}

void DensityAt(const Observations& data, double mu, double sigma, Tails& t) {
    t.density.resize(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        t.density[i] = gsl_ran_ugaussian_pdf((data[i].logMs - mu) / sigma);
}

double LogLikelihoodAt(const Observations& data, const Tails& t, const Curve& c,
                       std::array<double, 3>* gradient) {
    double ll = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Observation& o = data[i];
        const Chances chance = ChancesAt(o, t, i, c.lambda);
        const double wrong = o.trials - o.right;
        if (o.right > 0)
            ll += o.right * std::log(chance.right);
        if (wrong > 0)
            ll += wrong * std::log(chance.wrong);
    }
    if (gradient)
        *gradient = GradientAt(data, t, c);
    return ll;
}

std::array<double, 3> GradientAt(const Observations& data, const Tails& t, const Curve& c) {
    double dMu = 0, dSigma = 0, dLambda = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Observation& o = data[i];
        const Chances chance = ChancesAt(o, t, i, c.lambda);
        const double wrong = o.trials - o.right;
        const double dPsi = o.right / chance.right - wrong / chance.wrong;
        const double z = (o.logMs - c.mu) / c.sigma;
        const double density = (1 - o.guess - c.lambda) * t.density[i] / c.sigma;
        dMu -= dPsi * density;
        dSigma -= dPsi * density * z;
        dLambda -= dPsi * t.p[i];
    }
    return {dMu, dSigma, dLambda};
}

double LogLikelihood(const Observations& data, const Curve& c, std::array<double, 3>* gradient) {
    Tails t;
    TailsAt(data, c.mu, c.sigma, t);
    return LogLikelihoodAt(data, t, c, gradient);
}

double LambdaSlope(const Observations& data, const Tails& t, double lambda, double* curvature) {
    // d psi / d lambda = -P and d (1 - psi) / d lambda = P. Each term is
    // written so that a count of 0 makes it 0 where psi or 1 - psi is all
    // but 0 (and P / (1 - psi) beyond what its square can hold).
    double slope = 0, second = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Observation& o = data[i];
        const Chances chance = ChancesAt(o, t, i, lambda);
        const double perWrong = t.p[i] / chance.wrong, perRight = t.p[i] / chance.right;
        const double wrong = (o.trials - o.right) * perWrong, right = o.right * perRight;
        slope += wrong - right;
        if (curvature)
            second -= wrong * perWrong + right * perRight;
    }
    if (curvature)
        *curvature = second;
    return slope;
}

double SaturatedLogLikelihood(const Observations& data) {
    double ll = 0;
    for (const Observation& o : data) {
        const double wrong = o.trials - o.right;
        // A zero count is skipped because 0 * log(0) is not a number; a step all right or all
        // wrong adds 0.
        if (o.right > 0)
            ll += o.right * std::log(o.right / o.trials);
        if (wrong > 0)
            ll += wrong * std::log(wrong / o.trials);
    }
    return ll;
}

} // namespace fit
