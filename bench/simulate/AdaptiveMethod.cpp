// The adaptive method in the simulator: each next step is the QUEST+
// engine's choice from the answers so far; the trial itself (stimulus,
// window, scoring, record) is the flow's, and the counts are the journal's.

#include "FlowTrial.h"
#include "SeriesMethod.h"

#include "adaptive/QuestPlus.h"
#include "fit/FitInputs.h"
#include "params/ParameterRules.h"

#include <map>

namespace sim {

namespace {

QuestState StartingState(const ExperimentParameters& params) {
    QuestState q;
    q.minStep = MinStep(params);
    q.maxStep = MaxStep(params);
    q.guessRate = GuessRate(params);
    return q;
}

class AdaptiveSeries final : public SimulatedSeries {
public:
    AdaptiveSeries(const ExperimentParameters& params, std::uint32_t seed, int length,
                   bool fitCounts)
        : m_quest(StartingState(params)), m_length(length), m_fitCounts(fitCounts) {
        StartFlowState(m_state, params, seed);
    }

    std::optional<int> nextStep() override {
        if (int(m_trials.size()) >= m_length)
            return std::nullopt;
        if (!m_asked) {
            ExperimentState& s = m_state;
            s.ExposureStep = std::int16_t(m_quest.NextStep());
            s.TrialNo = std::int16_t(m_done[s.ExposureStep]);
            DrawTrial(s);
            m_asked = true;
        }
        return m_state.ExposureStep;
    }

    void answer(bool right) override {
        if (!nextStep())
            return;
        const TrialRecord t = AnswerTrial(m_state, right);
        m_trials.push_back(t);
        ++m_done[t.step];
        m_quest.Record(t.step, t.right);
        m_asked = false;
    }

    SeriesCounts counts() const override { return CountsFromTrials(m_trials, 1); }

    std::vector<TrialRecord> trials() const override { return m_trials; }

    SeriesSummary summarise(std::uint64_t seed, int resamples) const override {
        if (m_fitCounts) {
            const FitResult fit = FitSeries(counts(), m_quest.State().guessRate, seed, resamples);
            if (!fit.fitted())
                return {};
            return {true, fit.t50.ms, fit.t50.lowMs, fit.t50.highMs};
        }
        const QuestThreshold t50 = m_quest.Summary().t50;
        return {true, t50.ms, t50.lowMs, t50.highMs};
    }

private:
    ExperimentState m_state;
    QuestPlus m_quest;
    std::vector<TrialRecord> m_trials;
    std::map<int, int> m_done; // trials answered per step
    int m_length = 0;
    bool m_fitCounts = false;
    bool m_asked = false;
};

class Adaptive final : public SeriesMethod {
public:
    Adaptive(int trials, bool fitCounts) : m_trials(trials), m_fitCounts(fitCounts) {}
    std::string name() const override { return m_fitCounts ? "adaptive-fit" : "adaptive"; }
    int plannedTrials(const ExperimentParameters&) const override { return m_trials; }
    std::unique_ptr<SimulatedSeries> start(const ExperimentParameters& params,
                                           std::uint32_t seed) const override {
        return std::make_unique<AdaptiveSeries>(params, seed, m_trials, m_fitCounts);
    }

private:
    int m_trials;
    bool m_fitCounts;
};

} // namespace

std::unique_ptr<SeriesMethod> AdaptiveMethod(int trials, bool fitCounts) {
    return std::make_unique<Adaptive>(trials, fitCounts);
}

} // namespace sim
