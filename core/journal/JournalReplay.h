#pragma once

#include "journal/JournalReader.h"
#include "state/ExperimentState.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// The results of a journal rebuilt: the trials counted again, answer by
// answer, by the count the experiment itself used (trial/AnswerCount), so that
// every share is the same sum of N-ths to the last digit.

struct JournalResults {
    // As at the end of the experiment: ResultMatrix, SubjectNo (the subjects
    // or series that ran through their last step), Params (those of the last
    // complete series), ExposureStep past the max step, Flow at the results.
    // What the window shows of an experiment's end it shows of this state.
    ExperimentState state;
    // An individual experiment whose second series did not run to its end
    // (cut short, or never begun): SubjectNo is 1, series I alone is shown,
    // there is no comparison; say SecondSeriesIncompleteText().
    bool secondSeriesIncomplete = false;
    // The files on display, the trial file of each journal.
    QStringList files;
    // What the operator is told beside the results (a line left out, a
    // subject left out, the same run twice, differences allowed in a merge).
    QStringList notes;

    const ExperimentParameters& params() const { return state.Params; }
    // The individual form with both series: the comparison's verdict is shown.
    bool comparison() const { return !state.Params.groupForm() && state.SubjectNo == 2; }
};

// One row of the table: a subject (or series) and where its trials are, the
// trials[first, first + count) of the journal-th of the journals it is read with.
struct SubjectTrials {
    int journal = 0;
    int subject = 0; // its number in that journal
    std::size_t first = 0;
    std::size_t count = 0;
};

struct ReplayReading {
    std::optional<JournalResults> results;
    std::optional<JournalError> error; // set exactly when results are not
};

// The series line a subject (group form) or series (individual form) ran
// under, from its first trial: a group's subject of a merged journal under
// the line of its own run (the trial's source), any other under line 1; an
// individual experiment's series under its own number. None where missing.
const JournalSeries* SeriesOfSubject(const Journal& journal, int subject,
                                     const JournalTrial& first);

// A trial that is not where the experiment would have been (a subject, step
// or trial out of order, a series without its parameters, a second series
// with other steps or trials per step) is an error naming its line. Trials of
// a group's subject that did not run through its last step are left out.
ReplayReading ReplayJournal(const Journal& journal);

// The complete subjects (group form) or series (individual form) of a
// journal, in order, each with its trials; the same checks as the replay.
struct CompleteSubjects {
    std::vector<SubjectTrials> subjects;
    std::optional<JournalError> error;
    int incompleteSubject = 0; // the subject (or series) cut short, 0 when none
};
CompleteSubjects SubjectsOf(const Journal& journal);

// Counts the given subjects' trials into rows 0.. of a state with these
// parameters, as the experiment did; SubjectNo becomes their number.
ExperimentState CountSubjects(std::span<const Journal> journals,
                              const std::vector<SubjectTrials>& subjects,
                              const ExperimentParameters& params);
