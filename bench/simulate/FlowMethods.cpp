// The program's own orders of exposures, run as the flow runs a series: the
// experiment's state, the stimulus and window drawn as for a trial, the answer
// scored and counted by the flow's functions, the results as the table gets them.

#include "SeriesMethod.h"

#include "params/ParameterRules.h"
#include "shown/ShownResults.h"
#include "trial/AnswerCount.h"
#include "trial/StimulusGenerator.h"

namespace sim {

namespace {

// The work area the windows are laid out in; only their count matters here.
constexpr int kAreaWidth = 1024;
constexpr int kAreaHeight = 768;

class FlowSeries final : public SimulatedSeries {
public:
    FlowSeries(const ExperimentParameters& params, std::uint32_t seed) {
        ExperimentState& s = m_state;
        s.Params = params;
        // The window's generator runs on from subject to subject; here each
        // observer starts it somewhere of its own.
        s.RandomState = seed;
        s.WindowCount = BuildWindowRects(params.windows, kAreaWidth, kAreaHeight, s.WindowRects);
        s.SeriesEnd = 1;
        s.ExposureStep = std::int16_t(MinStep(params));
        s.TrialNo = 0;
        SeriesRecord series;
        series.series = 1;
        series.params = params;
        m_series.push_back(series);
    }

    std::optional<int> nextStep() override {
        if (m_complete)
            return std::nullopt;
        if (!m_asked) {
            // A trial asked: its stimulus and window, as the flow draws them.
            ExperimentState& s = m_state;
            s.Stimulus = GenerateStimulus(s.RandomState, s.Params.layout, s.Params.symbolCount,
                                          s.Params.symbolSet);
            s.WindowNo = std::int16_t(NextRandom(s.RandomState, std::uint16_t(s.WindowCount)) + 1);
            m_asked = true;
        }
        return m_state.ExposureStep;
    }

    void answer(bool right) override {
        nextStep();
        ExperimentState& s = m_state;
        // What the subject types: the stimulus as seen, or nothing of it.
        const QString typed = right ? AsAnswerBoxShows(s.Stimulus) : QString();
        const bool scored = AnswerIsRight(typed, s.Stimulus);
        m_trials.push_back(RecordTrial(s, typed, scored, QDateTime()));
        m_complete = CountAnswer(s, scored, s.Params.trialsPerStep, MaxStep(s.Params)) ==
                     AnswerOutcome::SubjectComplete;
        m_asked = false;
    }

    SeriesCounts counts() const override { return row().counts; }

    std::vector<TrialRecord> trials() const override { return m_trials; }

    SeriesSummary summarise(std::uint64_t seed, int resamples) const override {
        const ShownRow r = row();
        const FitResult fit = FitSeries(r.counts, r.guessRate, seed, resamples);
        if (!fit.fitted())
            return {};
        return {true, fit.t50.ms, fit.t50.lowMs, fit.t50.highMs};
    }

private:
    // The series' row of the results, as the table and the fit window get it.
    ShownRow row() const {
        const ShownResultsPtr shown =
            ShownFromExperiment(m_state, ExperimentRun{{}, {}, m_series, m_trials});
        return shown->rows.empty() ? ShownRow{} : shown->rows.front();
    }

    ExperimentState m_state;
    std::vector<SeriesRecord> m_series;
    std::vector<TrialRecord> m_trials;
    bool m_asked = false;
    bool m_complete = false;
};

class AscendingOrder final : public SeriesMethod {
public:
    std::string name() const override { return "ascending"; }
    std::unique_ptr<SimulatedSeries> start(const ExperimentParameters& params,
                                           std::uint32_t seed) const override {
        return std::make_unique<FlowSeries>(params, seed);
    }
};

} // namespace

std::unique_ptr<SeriesMethod> MethodNamed(const std::string& name) {
    if (name == "ascending")
        return std::make_unique<AscendingOrder>();
    return nullptr;
}

std::vector<std::string> MethodNames() {
    return {"ascending"};
}

} // namespace sim
