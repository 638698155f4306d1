#pragma once

#include "platform/MessageBox.h"
#include "results/TrialJournal.h"
#include "state/ExperimentState.h"

#include <QString>

// The trial journal of an experiment in the window (see TrialJournal).

// A series starts; a new experiment (see StartsNewExperiment()) opens new
// files, written or not as `enabled` says.
void JournalSeriesStarts(TrialJournal& journal, const ExperimentState& s, bool newExperiment,
                         bool enabled);
// A trial is about to be shown.
void JournalTrialStarts(TrialJournal& journal, const ExperimentState& s);
// A subject or series has ended: a journal that failed in it and still
// misses lines is told in a message box, once.
void TellJournalFailure(TrialJournal& journal, const MessageBox::Handler& message);
// The results are shown: a journal that still misses lines is told again.
void TellJournalFailureWithResults(TrialJournal& journal, const MessageBox::Handler& message);
// The answer is confirmed; called before it is counted, while the state still
// holds the trial's step and number.
// The trial as recorded.
TrialRecord JournalAnswer(TrialJournal& journal, const ExperimentState& s, const QString& answer,
                          bool right);
