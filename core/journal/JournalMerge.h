#pragma once

#include "fit/FitInputs.h"
#include "journal/JournalReplay.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Journals opened as one result: one journal shows its experiment again;
// several group journals (a classroom's PCs) make one group.

struct OpenedJournals {
    std::optional<JournalResults> results;
    // The operator's message when there are no results: the first file that
    // could not be read, or why the files cannot be merged.
    QString error;
    // The journals the results were counted from, in their order, and the
    // subjects of the table: subject k of the results is subjects[k - 1].
    std::vector<Journal> journals;
    std::vector<SubjectTrials> subjects;
};

// Merges group journals into one group: their complete subjects, renumbered
// in the order of the journals' start times (then file names), each
// journal's subjects together. Refused, with a message naming the files:
// a journal of the individual form, journals whose series differ in steps or
// trials per step, more than 100 subjects. A run met in several files (the
// same run id) is counted once, from the file that holds the most of it, and
// the notes say which files were the same run; other differences between
// the series (colours, symbol set, layout, ...) are listed in the notes. The
// results take the parameters of the first journal.
OpenedJournals MergeJournals(std::vector<Journal> journals);

// Reads the files and shows them: one file replayed (either form), several
// merged. Nothing is written.
OpenedJournals OpenJournals(const QStringList& paths);

// The fit seeds of the rows of opened results: each subject (or series) keeps
// its own journal's run and its number there, so a merged group's subject is
// fitted as in its own journal; a journal without a run id stands for its run
// by its file's name.
QList<FitSeedKey> SeedKeysOfJournals(const OpenedJournals& opened);
// The run of opened results: one journal's run id; a merge is no one run.
QString RunIdOf(const OpenedJournals& opened);
// Each series' parameters of one opened journal, in order, for the series
// the results hold; none for a merge (a group's one set is the state's).
QList<ExperimentParameters> SeriesParametersOf(const OpenedJournals& opened);

// Writes the trials of the results as one journal: the trial file at `path`,
// with the trial columns, subjects numbered as in the results, and a last
// column `source`, the name of the file each trial came from; and its series
// file beside it (<name>_series.csv) with the parameters of the results, so
// that the file opens again. Each file written whole under a temporary name
// and renamed, readable by the user alone. An error text when it cannot.
std::optional<QString> WriteMergedJournal(const OpenedJournals& opened, const QString& path);
