#pragma once

// What a fit is given, taken from the experiment: a series' counts (from the
// result matrix or the journal's trials), its guess rate from the symbols
// shown, and the seed of its bootstrap. Part of the fit's interface; included
// by PsychometricFit.h.

#include "params/ExperimentParameters.h"
#include "results/ComparisonTest.h"
#include "state/ExperimentState.h"
#include "trial/TrialRecord.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

// The right answers (0..trials) of one exposure step. Steps with no trials
// may be given and take no part; a step given twice counts as one with the
// sums of both, in any order.
struct StepCounts {
    int step = 0; // 1..18; the exposure is step x 55 ms
    int right = 0;
    int trials = 0;
    bool operator==(const StepCounts&) const = default;
};
using SeriesCounts = std::vector<StepCounts>;

// The counts of row `row` (series or subject k is row k - 1) of the result
// matrix, whose cells are shares built of 1/N: the steps and N of the
// parameters the row was run with (both series of an individual experiment
// have the same; the guess rate is each series' own, GuessRate of its
// parameters).
SeriesCounts CountsFromRow(const ResultRows& rows, int row, const ExperimentParameters& params);
SeriesCounts CountsFromRow(const ExperimentState& state, int row);
// The counts of one series (individual form) or subject (group form), from
// its trials as the journal keeps them; other subjects' trials are passed
// over. Steps in increasing order.
SeriesCounts CountsFromTrials(const std::vector<TrialRecord>& trials, std::int32_t subject);

// How many different symbols a position of the stimulus may hold, as the
// answer box tells them apart: 10 digits, 26 capitals, 36 of both, and 64 of
// the widest set's 66 codes, whose lower-case a and b are typed, and scored,
// as A and B.
int SymbolSetSize(SymbolSetKind set);
// The chance of typing the whole stimulus right by guessing every symbol:
// 1 / size^count (1/10 for one digit, 1e-4 for a matrix of digits).
double GuessRate(const ExperimentParameters& params);

// A seed for the bootstrap of series or subject `number` of the run `runId`
// (the journal's name for the experiment): the first 8 bytes of a SHA-256 of
// both, the same on every machine and in every run, so a report can be made
// again figure for figure.
std::uint64_t FitSeed(const QString& runId, int number);
// The same for the comparison of two series or subjects.
std::uint64_t ComparisonSeed(const QString& runId, int first, int second);

// What the fit of one row of the results (a series, or a subject) is seeded
// with: the run it was counted in and its number there. The fit window and
// the report both take these, so they give the same figures.
struct FitSeedKey {
    QString runId;
    int number = 0;
};
// The rows of one run, numbered 1..rows.
QList<FitSeedKey> SeedKeysOfRun(const QString& runId, int rows);
// The seed of row `row` (0-based) by its key, or by the row's number in no
// run where there is no key for it.
std::uint64_t RowFitSeed(const QList<FitSeedKey>& keys, int row);
