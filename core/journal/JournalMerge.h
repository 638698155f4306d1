#pragma once

#include "fit/FitInputs.h"
#include "journal/JournalReplay.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Journals opened as one result: one journal shows its experiment again;
// several group journals (a classroom's PCs) make one group.

// Where one row of opened results (a subject, or a series) was recorded:
// its own run and its number there, the file and the parameters it ran
// with. A subject of a merged journal keeps those of the journal it was
// first recorded in.
struct SubjectSource {
    QString runId; // its run's id; the file's name where the run has none
    int number = 0;
    QString file;        // the file's name
    SeriesRecord series; // the series it ran in, as its line holds it
};

struct OpenedJournals {
    std::optional<JournalResults> results;
    // The operator's message when there are no results: the first file that
    // could not be read, or why the files cannot be merged.
    QString error;
    // The journals the results were counted from, in their order, and the
    // subjects of the table: subject k of the results is subjects[k - 1],
    // recorded as sources[k - 1] says.
    std::vector<Journal> journals;
    std::vector<SubjectTrials> subjects;
    std::vector<SubjectSource> sources;
    // The errors of the files left out because they could not be read.
    QStringList unread;
};

// Merges group journals into one group: their complete subjects, renumbered
// in the order of the journals' start times (then file names), each
// journal's subjects together. Refused, with a message naming the files:
// a journal of the individual form, journals whose series differ in steps or
// trials per step, more than 100 subjects. A run met in several files (the
// same run id) is counted once, from the file that holds the most of it, and
// the notes say which files were the same run; a subject met again (a merged
// journal opened with its sources) is counted where first met, and the notes
// name the files; other differences between the series (colours, symbol
// set, layout, ...) are listed in the notes. The state takes the parameters
// of the first journal; each subject keeps its own (sources).
OpenedJournals MergeJournals(std::vector<Journal> journals);

// Reads the files and shows them: one file replayed (either form), several
// merged. A file that cannot be read is left out of several, and the notes
// give its error; when none can be read, the first one's error is the
// answer. Nothing is written.
OpenedJournals OpenJournals(const QStringList& paths);

// The columns a merged journal adds to the trial file and the series file,
// after their own.
QStringList MergedTrialColumns();
QStringList MergedSeriesColumns();
// The run id of a journal merged from these runs: the same runs, the same id.
QString MergedRunId(QStringList sourceRunIds);
