#pragma once

#include "state/ExperimentState.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <span>

// A typed character as the answer box keeps it: letters become capitals.
QChar AnswerBoxCase(QChar c);

// The symbols as the answer box would show them had they been typed into it.
QString AsAnswerBoxShows(const ShortString<9>& symbols);

// Right only when the answer equals the stimulus character for character, the
// stimulus read as the answer box would show it: the box turns the lower-case
// symbols of the widest set into capitals, and the subject could never type
// them otherwise.
bool AnswerIsRight(const QString& answer, const ShortString<9>& stimulus);

// Where an answer leaves the subject (or series) being tested.
enum class AnswerOutcome {
    NextTrial,       // same or next exposure step
    SubjectComplete, // the last step has had its N answers; SubjectNo counts it
};

// A subject (group form) or series (individual form) begins: its first
// trial is at the first of its steps (trial/ExposureOrder), none answered.
void StartSteps(ExperimentState& s, std::span<const std::int16_t> steps);

// Counts one answer and moves to the next trial's step. The trial is at
// s.ExposureStep, the (TrialNo + 1)-th of that step; a right one adds the
// share 1/N to its cell (added, so a cell is a sum of N-ths, not a count
// divided by N). The ascending order goes on from ExposureStep and TrialNo
// alone, as it always has: the step's next trial, or the next step's first.
// The random order goes on to the next of steps (the series' own, from
// SeriesSteps), StepsDone counting the answers of the series and TrialNo that
// step's trials before it. The adaptive method goes on likewise through
// steps, which its caller extends by the engine's choice (adaptive/), but a
// cell is the step's rights over its trials, and the series ends after
// p.adaptiveTrials answers (or where steps end). After the last, ExposureStep is past the max step,
// TrialNo and StepsDone are 0 and SubjectNo counts the subject.
AnswerOutcome CountAnswer(ExperimentState& s, bool right, const ExperimentParameters& p,
                          std::span<const std::int16_t> steps);
