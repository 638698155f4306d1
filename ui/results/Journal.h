#pragma once

#include <QString>

class TfmForm;

// The trial journal of the window's experiments (see TrialJournal): on
// unless turned off, for the whole process, before a series starts.
void SetJournalEnabled(bool enabled);

// A series starts (a new experiment when no subject or series is done yet).
void JournalSeriesStarts(TfmForm& f);
// A trial is about to be shown.
void JournalTrialStarts(TfmForm& f);
// A subject or series has ended: a journal that failed in it and still
// misses lines is told in a message box, once.
void TellJournalFailure(TfmForm& f);
// The results are shown: a journal that still misses lines is told again.
void TellJournalFailureWithResults(TfmForm& f);
// The answer is confirmed; called before it is counted, while the state still
// holds the trial's step and number.
void JournalAnswer(TfmForm& f, const QString& answer, bool right);
