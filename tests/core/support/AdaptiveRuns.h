#pragma once

// Experiments of two series whose steps ran unequal trials, as the adaptive
// method runs them, made without a window: the trials in the order they ran,
// the matrix rights/trials at each step (0 where none ran).

#include "JournalRuns.h"
#include "adaptive/QuestPlus.h"
#include "fit/FitInputs.h"
#include "shown/ShownResults.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include <array>
#include <vector>

namespace TestSupport {

inline const QDateTime kAdaptiveStart(QDate(2026, 12, 23), QTime(9, 0, 0, 0), QTimeZone(3 * 3600));

// One trial of series `series` at `step`.
inline TrialRecord AdaptiveTrial(int series, int step, bool right, int at) {
    TrialRecord t;
    t.subject = series;
    t.step = step;
    t.trial = 1;
    t.lengthMs = step * 55.0;
    t.window = 3;
    t.stimulus = QStringLiteral("4");
    t.answer = right ? QStringLiteral("4") : QStringLiteral("0");
    t.right = right;
    t.confirmed = kAdaptiveStart.addSecs(at);
    return t;
}

// An individual experiment of two series; each series' trials given as
// (step, right) in the order they ran, and its matrix row rights/trials.
struct AdaptiveRun {
    ExperimentState state;
    ExperimentRun run;
};
inline AdaptiveRun TwoSeries(ExposureMethod method,
                             const std::vector<std::vector<QuestAnswer>>& series) {
    AdaptiveRun r;
    r.state.Params = JournalParams(ExperimentForm::Individual);
    r.state.Params.method = method;
    r.state.SubjectNo = int(series.size());
    r.run.started = kAdaptiveStart;
    r.run.runId = QStringLiteral("{6f1c3a52-8d0e-4b7a-9a61-2c54d7e1f0a3}");
    int at = 0;
    for (std::size_t s = 0; s < series.size(); ++s) {
        SeriesRecord record;
        record.series = int(s) + 1;
        record.started = kAdaptiveStart.addSecs(at);
        record.params = r.state.Params;
        record.runId = QUuid::fromString(r.run.runId);
        r.run.series.push_back(record);
        std::array<int, kMaxExposureStep + 1> right{}, trials{};
        for (const QuestAnswer& a : series[s]) {
            r.run.trials.push_back(AdaptiveTrial(int(s) + 1, a.step, a.right, at++));
            ++trials[std::size_t(a.step)];
            right[std::size_t(a.step)] += a.right;
        }
        for (int step = 1; step <= kMaxExposureStep; ++step)
            r.state.ResultMatrix[s][std::size_t(step)] =
                trials[std::size_t(step)]
                    ? double(right[std::size_t(step)]) / trials[std::size_t(step)]
                    : 0.0;
    }
    return r;
}

// A series as QUEST+ itself would run it against an observer whose answers
// are right at exposures from `rightFromStep` on, with a wrong answer every
// `lapse`-th trial.
inline std::vector<QuestAnswer> Adaptive(int trials, int rightFromStep, int lapse) {
    QuestPlus engine({1, 18, 0.1, {}});
    std::vector<QuestAnswer> answers;
    for (int i = 0; i < trials; ++i) {
        const int step = engine.NextStep();
        const bool right = step >= rightFromStep && (i + 1) % lapse != 0;
        engine.Record(step, right);
        answers.push_back({step, right});
    }
    return answers;
}

} // namespace TestSupport
