#include "AdaptiveSteps.h"

#include "Common.h"

#include "Observer.h"
#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <gsl/gsl_randist.h>

#include <cmath>

namespace bench {

AdaptiveSteps::AdaptiveSteps(const ExperimentParameters& params, unsigned long seed)
    : m_params(params), m_rng(gsl_rng_alloc(gsl_rng_mt19937), gsl_rng_free) {
    gsl_rng_set(m_rng.get(), seed);
    restart();
}

void AdaptiveSteps::restart() {
    if (m_series > 0 && m_done == 0)
        return;
    m_state = ExperimentState();
    m_state.Params = m_params;
    m_adaptive.Start(m_state, m_params);
    m_done = 0;
    ++m_series;
}

double AdaptiveSteps::answer() {
    const sim::Observer observer{std::log(300.0), 0.4, 0.02, GuessRate(m_params), 0};
    const double share = sim::RightShare(observer, ExposureMsOf(step()), 0);
    const bool right = gsl_ran_bernoulli(m_rng.get(), share) == 1;
    const auto start = Clock::now();
    const AnswerOutcome outcome = m_adaptive.Count(m_state, right, m_params);
    const double ms = Ms(Clock::now() - start).count();
    ++m_done;
    if (outcome == AnswerOutcome::SubjectComplete)
        restart();
    return ms;
}

} // namespace bench
