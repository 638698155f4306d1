#pragma once

#include "adaptive/QuestPlus.h"
#include "fit/FitInputs.h"
#include "journal/JournalMerge.h"
#include "params/ExposureMethod.h"
#include "trial/TrialRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The results on show, as one value: made once when results come on show (an
// experiment's end, journals opened or merged) and never changed after. The
// table, the graph, the fitted curves, the fit window, the report and the
// merged journal's save all read it, and none keeps results of its own.

// How a row's exposures were ordered: the method its series ran with.
using ShownMethod = ExposureMethod;

// One row of the table: a series (individual form) or a subject (group form).
struct ShownRow {
    int number = 0; // 1.. as the table numbers it
    // The series it ran in: its parameters, start, run label and path.
    SeriesRecord series;
    // The guess rate its fit takes from its parameters.
    double guessRate = 0;
    // What its bootstrap is seeded with: its own run and its number there.
    FitSeedKey seed;
    QString sourceFile;  // the trial file it was first recorded in; empty when run here
    SeriesCounts counts; // right answers of trials at each step run
    // Its trials as recorded (numbered as in its own run).
    std::vector<TrialRecord> trials;
    // The QUEST+ posterior of a row run by the adaptive method, from its
    // trials in order (AdaptivePosterior); none for the other methods.
    std::optional<QuestSummary> posterior;

    const ExperimentParameters& params() const { return series.params; }
    ShownMethod method() const { return series.params.method; }
};

struct ShownResults {
    // As at the end of the experiment (the table's and the graph's shares,
    // SubjectNo, the parameters of the last series).
    ExperimentState state;
    QDateTime started;
    // One run's id; a merge's is the id derived from its runs (MergedRunId).
    QString runId;
    // The trial files of the journals shown; none for an experiment run here.
    QStringList files;
    // Whether the rows come from several journals (the merged journal's save).
    bool merged = false;
    QStringList notes;
    bool secondSeriesIncomplete = false;
    // The first row's method; a merge may hold rows of both (MethodsLine).
    ShownMethod method = ShownMethod::Ascending;
    std::vector<ShownRow> rows;
    // Each series' parameters (one for a group: its first row's) and the
    // refresh rate its screen reported (0 where none), for the report.
    QList<ExperimentParameters> series;
    QList<double> refreshHz;

    bool group() const { return state.Params.groupForm(); }
    // The two series of an individual experiment: compared.
    bool comparison() const { return !group() && rows.size() == 2; }
    // Every row's seed, in order.
    QList<FitSeedKey> seeds() const;
    // The rows' trials, each numbered as the table numbers its row.
    std::vector<TrialRecord> trials() const;
};

using ShownResultsPtr = std::shared_ptr<const ShownResults>;

// The two rows whose curves are compared, numbered from 1: an individual
// experiment's two series; a group's two subjects, or of a larger group the
// pair `pair` on show (two different subjects of its rows). None otherwise.
std::optional<std::pair<int, int>> ComparedRows(const ShownResults& shown,
                                                std::pair<std::uint8_t, std::uint8_t> pair);
// What the comparison of rows `first` and `second` (from 1) is seeded with:
// ComparisonSeed of the first row's run and the two numbers, the same in the
// fit window and the report.
std::uint64_t ComparedSeed(const ShownResults& shown, int first, int second);

// The one line the fit window and the report name the method with:
// "Порядок экспозиций: в случайном порядке"; where the rows differ, each
// method with its rows' numbers, "…: по возрастанию (1, 3), в случайном
// порядке (2)". Empty where every row ran in ascending order: results of
// the program's first way look as they always did.
QString MethodsLine(const ShownResults& shown);

// The results of journals opened (or merged).
ShownResultsPtr ShownFromJournals(const OpenedJournals& opened);

// The results of an experiment run in the window: its state at the end, each
// series as it started (a group's one) and its trials as the journal got them.
struct ExperimentRun {
    QDateTime started;
    QString runId;
    std::vector<SeriesRecord> series;
    std::vector<TrialRecord> trials;
};
ShownResultsPtr ShownFromExperiment(const ExperimentState& state, const ExperimentRun& run,
                                    const QStringList& notes = {});

// Writes the results' trials as one journal: the trial file at `path`, with
// the trial columns, subjects numbered as in the table, and the columns
// MergedTrialColumns() (the file, run and subject each trial was recorded
// as); and its series file beside it (<name>_series.csv): one line for each
// run the rows came from, with that run's parameters, all under the merge's
// run id (MergedRunId of the rows' runs) with the columns
// MergedSeriesColumns(). Opened again, alone or with its sources, each
// subject is counted once and fitted as in its own journal. Each file written
// whole under a temporary name and renamed, readable by the user alone. An
// error text when it cannot.
std::optional<QString> WriteMergedJournal(const ShownResults& shown, const QString& path);
