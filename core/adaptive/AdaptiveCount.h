#pragma once

// A series (individual form) or subject (group form) of the adaptive method
// as the flow runs it: the first step and each next one are the QUEST+
// engine's choice from the answers so far, the answers counted by the flow's
// own count (trial/AnswerCount). The window, the journal's replay and the
// simulator all go through here.

#include "adaptive/QuestPlus.h"
#include "state/ExperimentState.h"
#include "trial/AnswerCount.h"

#include <optional>

// The engine's start for a series of these parameters: their steps, their
// guess rate, a uniform prior and no answers.
QuestState AdaptiveStart(const ExperimentParameters& params);

class AdaptiveSeries {
public:
    // A series or subject begins, from a uniform prior: its first trial at
    // the engine's first choice, s.Steps holding it alone.
    void Start(ExperimentState& s, const ExperimentParameters& params);
    // Records the answer of the trial at s.ExposureStep and counts it
    // (CountAnswer); unless that was the series' last, the next trial is at
    // the engine's choice, appended to s.Steps. Choosing takes the time of one
    // NextStep, so it is called once the answer is on the disk, never during
    // an exposure.
    AnswerOutcome Count(ExperimentState& s, bool right, const ExperimentParameters& params);

    // The engine of the series under way (or the last); none before a start.
    const QuestPlus* engine() const { return m_quest ? &*m_quest : nullptr; }

private:
    std::optional<QuestPlus> m_quest;
};
