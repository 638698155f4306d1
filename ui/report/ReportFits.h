#pragma once

#include "app/ExperimentState.h"
#include "fit/FitInputs.h"
#include "report/ReportContent.h"

#include <QList>
#include <QString>

// The fitted curve of every row of the results (each series, or each
// subject of a group) and, for the two series of an individual experiment,
// their curves compared: the figures as the fit window lists them, each row
// seeded by its key (SeedKeysOfRun, SeedKeysOfJournals), so the same results
// give the same report. `series` holds each series' parameters in order (one
// for a group); where it holds fewer, the state's own parameters stand in.
// Subjects are fitted on all cores at once.
void AddFits(ReportContent& content, const ExperimentState& state,
             const QList<ExperimentParameters>& series, const QList<FitSeedKey>& seeds);
