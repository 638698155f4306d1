#pragma once

#include "fit/PsychometricFit.h"
#include "report/ReportContent.h"
#include "state/ExperimentState.h"
#include "trial/TrialRecord.h"

#include <QImage>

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
// separator, the two-series verdict, the graph as the work area draws it by
// default. Fit figures are left for the caller to add.
ReportContent BuildReportContent(const ExperimentState& state, const ReportRun& run,
                                 const std::vector<TrialRecord>& trials);

// The graph of subjects first and second (101 for none) as the work area
// draws it, at its size and the given pixel ratio; with `fits` (row k - 1:
// subject k), their fitted curves over it as the work area draws them, the
// first's solid, the second's dashed.
QImage GraphPicture(const ExperimentState& state, std::uint8_t first, std::uint8_t second,
                    double pixelRatio, const std::vector<FitResult>& fits = {});
// A drawing of a picture into a report's rectangle.
std::function<void(QPainter&, const QRect&)> DrawPicture(const QImage& picture);

// The parameter boxes' captions and texts of one series.
QList<QStringList> SeriesEntries(const ExperimentParameters& p);
