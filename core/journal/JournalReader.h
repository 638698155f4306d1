#pragma once

#include "journal/JournalTexts.h"
#include "params/ExperimentParameters.h"
#include "trial/TrialRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A trial journal read back: the trials of <start>.csv and the series of
// <start>_series.csv beside it (see doc/journal-format.md). Columns are
// found by their names, so files of earlier versions, without the columns
// added since, open, and so do files with more columns at the end.

// How and where a run was made, the texts of the series line's columns;
// empty in files written before these columns.
struct RunTexts {
    QString runId; // a UUID made at the experiment's first trial
    QString programVersion;
    QString host;
    QString displayVendor;
    QString displayVersion;
    QString xwayland;
    QString exposurePath;
    QString refreshHz;
    bool operator==(const RunTexts&) const = default;
};

// Where a journal written from others (a merge) got a series or a trial:
// the file's name and its run; empty in every other journal.
struct JournalSource {
    QString file;
    QString runId;
    int subject = 0; // a trial's subject in its own run; 0 where not written
    bool operator==(const JournalSource&) const = default;
};

struct JournalSeries {
    SeriesRecord record; // record.params as the boxes held them, parsed as at "Далее"
    RunTexts run;
    int line = 0; // in the series file
    JournalSource source;
};

struct JournalTrial {
    TrialRecord record;
    int line = 0; // in the trial file
    JournalSource source;
};

// Something wrong with a file: which, where, what.
struct JournalError {
    JournalProblem problem = JournalProblem::NotAJournal;
    QString file;
    int line = 0; // 0: the file as a whole
    QStringList detail;
    // The operator's message, in Russian.
    QString text() const { return ProblemText(problem, file, line, detail); }
};

struct Journal {
    QString path;       // the trials
    QString seriesPath; // the series
    std::vector<JournalSeries> series;
    std::vector<JournalTrial> trials;
    // A last line cut off (a crash or a power cut in the middle of a line) is
    // left out; these say so. Empty when every line was whole.
    QStringList notes;

    // The first series' start; invalid when no series line is there.
    QDateTime started() const;
    // The run id of the first series; empty in files without one (or with
    // the nil UUID).
    QString runId() const;
    // The first series' form; the individual form when no series is there.
    ExperimentForm form() const;
};

struct JournalReading {
    std::optional<Journal> journal;
    std::optional<JournalError> error; // set exactly when journal is not
};

// Reads a journal from either of its two files (<start>.csv or
// <start>_series.csv). Nothing is written. Every line is checked as it is
// read, and the first bad one ends the reading: a step outside 1..18, a
// verdict neither right nor wrong, a value a column cannot hold, a trial out
// of the order the experiment runs them (as ReplayJournal has it), a header
// without a column that is needed or with one twice, broken quotes or a
// quote left open over the lines below, bytes that are not UTF-8, a cell or
// a line too long (see CsvReader.h): each is an error naming the file and the
// line. A file that is no CSV text at all is no journal.
JournalReading ReadJournal(const QString& path);

// The two files of a journal, from the path of either.
struct JournalPaths {
    QString trials;
    QString series;
};
JournalPaths JournalPathsOf(const QString& path);

// The names of the columns the reading cannot do without.
QStringList RequiredTrialColumns();
QStringList RequiredSeriesColumns();
