#pragma once

// Experiments run through the real trial journal, as the window drives it:
// the series' parameters read as at "Далее", each trial recorded from the
// state before its answer is counted, the count of trial/AnswerCount (the
// adaptive method's through adaptive/AdaptiveCount). What
// the journal then holds is what a reader must rebuild. Needs no window.

#include "adaptive/AdaptiveCount.h"
#include "params/ParameterReader.h"
#include "params/ParameterRules.h"
#include "results/TrialJournal.h"
#include "state/ExperimentState.h"
#include "trial/AnswerCount.h"
#include "trial/ExposureOrder.h"
#include "trial/TrialRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <random>
#include <string_view>
#include <utility>

namespace TestSupport {

// Parameters as the boxes would hold them; the defaults are the window's.
inline ExperimentParameters JournalParams(ExperimentForm form, const QString& minMs = "55",
                                          const QString& maxMs = "990",
                                          const QString& trials = "5") {
    ParameterInputs in;
    in.form = form;
    in.texts = {QStringLiteral("3"),
                minMs,
                maxMs,
                trials,
                QStringLiteral("Цифры"),
                QStringLiteral("Матрица"),
                QStringLiteral("1"),
                QStringLiteral("0,9545")};
    in.backgroundColour = 0xFFFFFFFF;
    in.windowColour = 0xFF000000;
    in.symbolColour = 0xFFFFFFFF;
    in.windows = {false, false, true, false, false};
    in.workWidth = 345;
    in.workHeight = 377;
    return *ReadParameters(in, [](std::int32_t) { return SymbolExtent{10, 10}; }).params;
}

// Stimuli that need the journal's quoting and formula guard.
inline constexpr std::string_view kStimuli[] = {"4711", "=1+2",  "'a\"b", "x,y;z",
                                                "-5@",  "+\r\n", "@A"};

class JournalRun {
public:
    JournalRun(const QString& folder, const QDateTime& start, unsigned seed = 1)
        : m_time(start), m_random(seed), journal([this](const QString& l) { reports << l; }) {
        journal.setFolder(folder);
        journal.NewExperiment();
    }

    // "Далее": a series starts (the second of an individual experiment keeps
    // row 0).
    void series(const ExperimentParameters& p) {
        state.Params = p;
        state.SeriesEnd = 1;
        journal.SeriesStarts(p);
        nextSubject();
    }
    // "Да" to "Другой человек ?". The order is the run's, known at the
    // subject's first trial.
    void nextSubject() {
        if (state.Params.method == ExposureMethod::Adaptive) {
            adaptive.Start(state, state.Params);
            return;
        }
        state.Steps = SeriesSteps(state.Params, {}, state.SubjectNo + 1);
        StartSteps(state, state.Steps);
        m_orderOwed = true;
    }

    // What follows a subject: in a group another subject, in an individual
    // experiment series II.
    void next(const ExperimentParameters& p) {
        if (p.groupForm())
            nextSubject();
        else
            series(p);
    }

    // One trial shown and answered.
    AnswerOutcome answer(bool right) {
        journal.TrialStarts(m_time);
        if (std::exchange(m_orderOwed, false)) {
            state.Steps = SeriesSteps(state.Params, journal.runId(), state.SubjectNo + 1);
            StartSteps(state, state.Steps);
        }
        const std::string_view shown = kStimuli[m_trials++ % std::size(kStimuli)];
        state.Stimulus = shown;
        state.WindowNo = 1;
        state.Exposures.assign(1, {state.ExposureStep, 0, state.ExposureStep * 55.0 + 0.25});
        const QString typed = right ? AsAnswerBoxShows(state.Stimulus) : QStringLiteral("0");
        const bool judged = AnswerIsRight(typed, state.Stimulus);
        m_time = m_time.addMSecs(1500);
        journal.TrialAnswered(RecordTrial(state, typed, judged, m_time));
        if (state.Params.method == ExposureMethod::Adaptive)
            return adaptive.Count(state, judged, state.Params);
        return CountAnswer(state, judged, state.Params, state.Steps);
    }

    // A whole subject (or series), each answer right with the given chance.
    void subject(double rightShare) {
        std::bernoulli_distribution right(rightShare);
        while (answer(right(m_random)) != AnswerOutcome::SubjectComplete) {
        }
    }
    // Part of one: `answers` trials, then the program is gone.
    void partOfSubject(int answers, double rightShare) {
        std::bernoulli_distribution right(rightShare);
        for (int i = 0; i < answers; ++i)
            answer(right(m_random));
    }

    QString trialPath() const { return journal.trialPath(); }
    QString seriesPath() const { return journal.seriesPath(); }

    // The subjects completed so far and the state the window would show.
    ExperimentState state;
    QStringList reports;
    // The adaptive method's engine, as the controller keeps it.
    AdaptiveSeries adaptive;

private:
    QDateTime m_time;
    int m_trials = 0;
    bool m_orderOwed = false;
    std::mt19937 m_random;

public:
    TrialJournal journal;
};

// A group experiment of `subjects` subjects, each with its own rate of right
// answers, in `folder`; the journal's trial file.
inline QString GroupJournal(const QString& folder, const QDateTime& start, int subjects,
                            const ExperimentParameters& p, unsigned seed = 1,
                            ExperimentState* live = nullptr) {
    JournalRun run(folder, start, seed);
    run.series(p);
    for (int k = 0; k < subjects; ++k) {
        if (k)
            run.nextSubject();
        run.subject(0.2 + 0.6 * ((k * 37 + int(seed)) % 11) / 10.0);
    }
    if (live)
        *live = run.state;
    return run.trialPath();
}

} // namespace TestSupport
