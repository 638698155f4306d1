#pragma once

#include "state/ExperimentState.h"

#include <QChar>
#include <QString>

#include <cstdint>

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

// Counts one answer: the trial, the share 1/N when right (added, so a cell is
// a sum of N-ths, not a count divided by N), the step and the subject.
AnswerOutcome CountAnswer(ExperimentState& s, bool right, std::int32_t trialsPerStep,
                          std::int32_t maxStep);
