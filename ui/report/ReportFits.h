#pragma once

#include "app/ExperimentState.h"
#include "report/ReportContent.h"

#include <QList>
#include <QString>

// The fitted curve of every row of the results (each series, or each
// subject of a group) and, for the two series of an individual experiment,
// their curves compared: the figures as the fit window lists them, with the
// seeds of the run id, so the same results give the same report. `series`
// holds each series' parameters in order (one for a group); where it holds
// fewer, the state's own parameters stand in. Subjects are fitted on all
// cores at once.
void AddFits(ReportContent& content, const ExperimentState& state,
             const QList<ExperimentParameters>& series, const QString& runId);

// The run and the number a row's seed is made of: by default the run id
// and the row's number; a merged group's subject keeps its own journal's run
// and its number there, so its figures are those of its own journal's report.
struct FitSeedKey {
    QString runId;
    int number = 0;
};
void AddFits(ReportContent& content, const ExperimentState& state,
             const QList<ExperimentParameters>& series, const QList<FitSeedKey>& seeds);
