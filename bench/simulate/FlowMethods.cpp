// The program's own orders of exposures, run as the flow runs a series: the
// experiment's state, the stimulus and window drawn as for a trial, the answer
// scored and counted by the flow's functions, the results as the table gets them.

#include "SeriesMethod.h"

#include "FlowTrial.h"

#include "params/ParameterRules.h"
#include "shown/ShownResults.h"
#include "trial/AnswerCount.h"
#include "trial/ExposureOrder.h"
#include "trial/StimulusGenerator.h"

#include <QUuid>

#include <algorithm>

namespace sim {

namespace {

// The work area the windows are laid out in; only their count matters here.
constexpr int kAreaWidth = 1024;
constexpr int kAreaHeight = 768;

} // namespace

void StartFlowState(ExperimentState& s, const ExperimentParameters& params, std::uint32_t seed) {
    s.Params = params;
    // The window's generator runs on from subject to subject; here each
    // observer starts it somewhere of its own, and has a run of its own.
    s.RandomState = seed;
    s.WindowCount = BuildWindowRects(params.windows, kAreaWidth, kAreaHeight, s.WindowRects);
}

void DrawTrial(ExperimentState& s) {
    s.Stimulus =
        GenerateStimulus(s.RandomState, s.Params.layout, s.Params.symbolCount, s.Params.symbolSet);
    s.WindowNo = std::int16_t(NextRandom(s.RandomState, std::uint16_t(s.WindowCount)) + 1);
}

TrialRecord AnswerTrial(const ExperimentState& s, bool right) {
    const QString typed = right ? AsAnswerBoxShows(s.Stimulus) : QString();
    return RecordTrial(s, typed, AnswerIsRight(typed, s.Stimulus), QDateTime());
}

namespace {

class FlowSeries final : public SimulatedSeries {
public:
    FlowSeries(const ExperimentParameters& params, ExposureMethod method, std::uint32_t seed) {
        ExperimentState& s = m_state;
        StartFlowState(s, params, seed);
        s.Params.method = method;
        s.SeriesEnd = 1;
        const QUuid run = QUuid::createUuidV5(QUuid(), QString::number(seed));
        s.Steps = SeriesSteps(s.Params, run, 1);
        StartSteps(s, s.Steps);
        SeriesRecord series;
        series.series = 1;
        series.params = s.Params;
        m_series.push_back(series);
    }

    std::optional<int> nextStep() override {
        if (m_complete)
            return std::nullopt;
        if (!m_asked) {
            // A trial asked: its stimulus and window, as the flow draws them.
            DrawTrial(m_state);
            m_asked = true;
        }
        return m_state.ExposureStep;
    }

    void answer(bool right) override {
        nextStep();
        ExperimentState& s = m_state;
        m_trials.push_back(AnswerTrial(s, right));
        m_complete = CountAnswer(s, m_trials.back().right, s.Params, s.Steps) ==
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

// One of the program's orders, as the experiment's parameters choose it.
class FlowOrder final : public SeriesMethod {
public:
    FlowOrder(std::string name, ExposureMethod method)
        : m_name(std::move(name)), m_method(method) {}
    std::string name() const override { return m_name; }
    int plannedTrials(const ExperimentParameters& params) const override {
        return StepCount(params) * params.trialsPerStep;
    }
    std::unique_ptr<SimulatedSeries> start(const ExperimentParameters& params,
                                           std::uint32_t seed) const override {
        return std::make_unique<FlowSeries>(params, m_method, seed);
    }

private:
    std::string m_name;
    ExposureMethod m_method;
};

const std::pair<const char*, ExposureMethod> kOrders[] = {
    {"ascending", ExposureMethod::Ascending},
    {"random", ExposureMethod::Random},
};

} // namespace

std::unique_ptr<SeriesMethod> MethodNamed(const std::string& name, int adaptiveTrials) {
    for (const auto& [n, method] : kOrders)
        if (name == n)
            return std::make_unique<FlowOrder>(n, method);
    if (IsAdaptive(name))
        return AdaptiveMethod(adaptiveTrials, name == AdaptiveNames().back());
    return nullptr;
}

std::vector<std::string> AdaptiveNames() {
    return {"adaptive", "adaptive-fit"};
}

bool IsAdaptive(const std::string& name) {
    const std::vector<std::string> names = AdaptiveNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> MethodNames() {
    std::vector<std::string> names;
    for (const auto& order : kOrders)
        names.push_back(order.first);
    return names;
}

} // namespace sim
