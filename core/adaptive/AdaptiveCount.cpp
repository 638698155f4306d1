#include "adaptive/AdaptiveCount.h"

#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

QuestState AdaptiveStart(const ExperimentParameters& params) {
    QuestState q;
    q.minStep = MinStep(params);
    q.maxStep = MaxStep(params);
    q.guessRate = GuessRate(params);
    return q;
}

void AdaptiveSeries::Start(ExperimentState& s, const ExperimentParameters& params) {
    m_quest.emplace(AdaptiveStart(params));
    s.Steps.assign(1, std::int16_t(m_quest->NextStep()));
    StartSteps(s, s.Steps);
}

AnswerOutcome AdaptiveSeries::Count(ExperimentState& s, bool right,
                                    const ExperimentParameters& params) {
    if (!m_quest)
        m_quest.emplace(AdaptiveStart(params));
    m_quest->Record(s.ExposureStep, right);
    // The steps run so far are the answers counted and this one.
    s.Steps.resize(std::size_t(s.StepsDone) + 1, s.ExposureStep);
    if (s.StepsDone + 1 < params.adaptiveTrials)
        s.Steps.push_back(std::int16_t(m_quest->NextStep()));
    return CountAnswer(s, right, params, s.Steps);
}
