#include "results/Journal.h"

#include "present/RefreshProbe.h"

void JournalSeriesStarts(TrialJournal& journal, const ExperimentState& s, bool newExperiment,
                         bool enabled) {
    // A further series of the same experiment skips this, so the enabled setting and run label
    // stay. The display is probed only when enabled, as only the label needs it.
    if (newExperiment) {
        journal.NewExperiment();
        journal.setEnabled(enabled);
        if (enabled)
            journal.setRunLabel(ThisRunLabel(ProbeDisplayStack()));
    }
    journal.SeriesStarts(s.Params);
}

void JournalTrialStarts(TrialJournal& journal, const ExperimentState& s) {
    journal.TrialStarts(QDateTime::currentDateTime(), s.Path, s.FrameRate);
}

void TellJournalFailure(TrialJournal& journal, const MessageBox::Handler& message) {
    if (const auto why = journal.TakeFailureToReport())
        message(JournalFailureMessage(*why));
}

void TellJournalFailureWithResults(TrialJournal& journal, const MessageBox::Handler& message) {
    journal.TakeFailureToReport(); // told here, not once more before
    if (const auto why = journal.Failure())
        message(JournalFailureMessage(*why));
}

TrialRecord JournalAnswer(TrialJournal& journal, const ExperimentState& s, const QString& answer,
                          bool right) {
    TrialRecord record = RecordTrial(s, answer, right, QDateTime::currentDateTime());
    journal.TrialAnswered(record);
    return record;
}
