#include "results/Journal.h"

#include "app/TfmForm.h"
#include "platform/DisplayProbe.h"
#include "platform/MessageBox.h"

namespace {
bool journalEnabled = true;
} // namespace

void SetJournalEnabled(bool enabled) {
    journalEnabled = enabled;
}

void JournalSeriesStarts(TfmForm& f) {
    if (f.state.SubjectNo == 0) {
        f.journal.NewExperiment();
        f.journal.setEnabled(journalEnabled);
        if (journalEnabled)
            f.journal.setRunLabel(ThisRunLabel(ProbeDisplayStack()));
    }
    f.journal.SeriesStarts(f.state.Params);
}

void JournalTrialStarts(TfmForm& f) {
    f.journal.TrialStarts(QDateTime::currentDateTime(), f.state.Path, f.state.FrameRate);
}

void TellJournalFailure(TfmForm& f) {
    if (const auto why = f.journal.TakeFailureToReport())
        ShowMessage(JournalFailureMessage(*why));
}

void TellJournalFailureWithResults(TfmForm& f) {
    f.journal.TakeFailureToReport(); // told here, not once more before
    if (const auto why = f.journal.Failure())
        ShowMessage(JournalFailureMessage(*why));
}

void JournalAnswer(TfmForm& f, const QString& answer, bool right) {
    f.journal.TrialAnswered(RecordTrial(f.state, answer, right, QDateTime::currentDateTime()));
}
