#include "AdaptiveSteps.h"

#include "Common.h"

#include "Observer.h"
#include "params/ParameterRules.h"

#include <gsl/gsl_randist.h>

#include <cmath>

namespace bench {

AdaptiveSteps::AdaptiveSteps(double guessRate, int seriesTrials, unsigned long seed)
    : guessRate_(guessRate), seriesTrials_(seriesTrials),
      rng_(gsl_rng_alloc(gsl_rng_mt19937), gsl_rng_free) {
    gsl_rng_set(rng_.get(), seed);
    restart();
}

void AdaptiveSteps::restart() {
    if (quest_ && done_ == 0)
        return;
    quest_.emplace(QuestState{1, kMaxExposureStep, guessRate_, {}});
    next_ = quest_->NextStep();
    done_ = 0;
    ++series_;
}

double AdaptiveSteps::answer() {
    const sim::Observer observer{std::log(300.0), 0.4, 0.02, guessRate_, 0};
    const double share = sim::RightShare(observer, ExposureMsOf(next_), 0);
    const bool right = gsl_ran_bernoulli(rng_.get(), share) == 1;
    const auto start = Clock::now();
    quest_->Record(next_, right);
    next_ = quest_->NextStep();
    const double ms = Ms(Clock::now() - start).count();
    if (++done_ == seriesTrials_)
        restart();
    return ms;
}

} // namespace bench
