// The adaptive method in the simulator: the series runs through the flow's
// own adaptive count (adaptive/AdaptiveCount), the engine choosing each next
// step from the answers so far; the trial itself (stimulus, window, scoring,
// record) is the flow's, and the counts are the journal's.

#include "FlowTrial.h"
#include "SeriesMethod.h"

#include "adaptive/AdaptiveCount.h"
#include "fit/FitInputs.h"

namespace sim {

namespace {

class AdaptiveRun final : public SimulatedSeries {
public:
    AdaptiveRun(const ExperimentParameters& params, std::uint32_t seed, int length, bool fitCounts)
        : m_fitCounts(fitCounts) {
        ExperimentState& s = m_state;
        StartFlowState(s, params, seed);
        s.Params.method = ExposureMethod::Adaptive;
        s.Params.adaptiveTrials = length;
        s.SeriesEnd = 1;
        m_complete = length <= 0;
        m_count.Start(s, s.Params);
    }

    std::optional<int> nextStep() override {
        if (m_complete)
            return std::nullopt;
        if (!m_asked) {
            DrawTrial(m_state);
            m_asked = true;
        }
        return m_state.ExposureStep;
    }

    void answer(bool right) override {
        if (!nextStep())
            return;
        ExperimentState& s = m_state;
        m_trials.push_back(AnswerTrial(s, right));
        m_complete =
            m_count.Count(s, m_trials.back().right, s.Params) == AnswerOutcome::SubjectComplete;
        m_asked = false;
    }

    SeriesCounts counts() const override { return CountsFromTrials(m_trials, 1); }

    std::vector<TrialRecord> trials() const override { return m_trials; }

    SeriesSummary summarise(std::uint64_t seed, int resamples) const override {
        const QuestPlus& quest = *m_count.engine();
        if (m_fitCounts) {
            const FitResult fit = FitSeries(counts(), quest.State().guessRate, seed, resamples);
            if (!fit.fitted())
                return {};
            return {true, fit.t50.ms, fit.t50.lowMs, fit.t50.highMs};
        }
        const QuestThreshold t50 = quest.Summary().t50;
        return {true, t50.ms, t50.lowMs, t50.highMs};
    }

private:
    ExperimentState m_state;
    AdaptiveSeries m_count;
    std::vector<TrialRecord> m_trials;
    bool m_fitCounts = false;
    bool m_asked = false;
    bool m_complete = false;
};

class Adaptive final : public SeriesMethod {
public:
    Adaptive(int trials, bool fitCounts) : m_trials(trials), m_fitCounts(fitCounts) {}
    std::string name() const override { return m_fitCounts ? "adaptive-fit" : "adaptive"; }
    int plannedTrials(const ExperimentParameters&) const override { return m_trials; }
    std::unique_ptr<SimulatedSeries> start(const ExperimentParameters& params,
                                           std::uint32_t seed) const override {
        return std::make_unique<AdaptiveRun>(params, seed, m_trials, m_fitCounts);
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
