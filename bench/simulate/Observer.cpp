#include "Observer.h"

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <cmath>
#include <memory>

namespace sim {

double Observer::t50Ms() const {
    return std::exp(mu);
}

double RightShare(const Observer& o, double ms, double progress) {
    FitResult curve;
    curve.status = FitStatus::Fitted;
    // Practice lowers the threshold: above the middle's at first, below it at the end.
    curve.mu = o.mu + o.practice * (0.5 - progress);
    curve.sigma = o.sigma;
    curve.lambda = o.lambda;
    curve.guessRate = o.gamma;
    return FittedShare(curve, ms);
}

std::vector<Observer> DrawObservers(const Population& p, int count, unsigned long seed) {
    const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937),
                                                           gsl_rng_free);
    gsl_rng_set(rng.get(), seed);
    std::vector<Observer> all;
    for (int i = 0; i < count; ++i) {
        Observer o;
        o.mu = gsl_ran_flat(rng.get(), std::log(p.t50LowMs), std::log(p.t50HighMs));
        o.sigma = gsl_ran_flat(rng.get(), p.sigmaLow, p.sigmaHigh);
        o.lambda = gsl_ran_flat(rng.get(), p.lambdaLow, p.lambdaHigh);
        o.gamma = p.gamma;
        o.practice = p.practice;
        all.push_back(o);
    }
    return all;
}

} // namespace sim
