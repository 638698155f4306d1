#pragma once

#include "fit/PsychometricFit.h"
#include "report/ReportContent.h"
#include "state/ExperimentState.h"
#include "trial/TrialRecord.h"

#include <vector>

// Where an experiment's results came from, besides its state.
struct ReportRun {
    QDateTime started;
    QString runId;
    QStringList journalFiles;
    QStringList notes;
    // Each series' parameters in order (one for a group), and the refresh
    // rate its screen reported (0 where it reported none).
    QList<ExperimentParameters> series;
    QList<double> refreshHz;
    // The order of the exposures (MethodsLine); empty for the ascending.
    QString method;
};

// The report's content from an experiment's state and its trials, by the
// rules the window shows them by: the table's texts with the regional
// separator, the two-series verdict, the pair of curves the work area shows
// by default, drawn on the report's own graph (ReportGraph.h). Fit figures are left for the caller
// to add.
ReportContent BuildReportContent(const ExperimentState& state, const ReportRun& run,
                                 const std::vector<TrialRecord>& trials);

// The parameter boxes' captions and texts of one series.
QList<QStringList> SeriesEntries(const ExperimentParameters& p);
