#include "results/Journal.h"

void JournalSeriesStarts(TrialJournal& journal, const ExperimentState& s, bool newExperiment,
                         bool enabled) {
    if (newExperiment) {
        journal.NewExperiment();
        journal.setEnabled(enabled);
    }
    journal.SeriesStarts(s.Params);
}

void JournalTrialStarts(TrialJournal& journal) {
    journal.TrialStarts(QDateTime::currentDateTime());
}

void JournalAnswer(TrialJournal& journal, const ExperimentState& s, const QString& answer,
                   bool right) {
    journal.TrialAnswered(RecordTrial(s, answer, right, QDateTime::currentDateTime()));
}
