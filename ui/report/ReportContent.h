#pragma once

#include "trial/ExposureOutcome.h"

#include <QDateTime>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Everything a lab report shows, as plain values: the texts are those the
// window shows, the numbers are written by the report as the window writes
// its own (the regional decimal separator).

// Where the curve's threshold lies, or why it cannot be placed.
struct ReportThreshold {
    std::optional<double> ms; // the estimate; none where it cannot be placed
    double lowMs = 0;         // its 95 % interval
    double highMs = 0;
    QString unplaced; // "порог ниже 55 мс", "порог выше 990 мс", "оценка невозможна"
};

// The fitted curve of one series or one subject.
struct ReportFit {
    QString label; // "I", "II" for series, "1", "2", ... for subjects
    // Set where the data place no curve at all; nothing else is shown then.
    QString unplaced;
    double mu = 0;
    double sigma = 0;
    double lambda = 0;
    ReportThreshold t50;
    ReportThreshold t75;
    int resamples = 0;      // bootstrap resamples
    int resamplesBelow = 0; // whose threshold fell below the shortest exposure
    int resamplesAbove = 0; // above the longest
    double deviance = 0;
    double devianceP = 0;
};

// The two series' curves compared: one shared curve against one per series.
struct ReportCurveComparison {
    double likelihoodRatio = 0;
    double p = 0;
    ReportThreshold t50Difference; // series II minus series I
};

// How one series' (or the group's) exposures went on the screen.
struct ReportExposures {
    QString label;        // "серия I", "группа"
    QString path;         // as the journal writes it: "frame-locked", "timed"
    double refreshHz = 0; // 0 where the screen did not report it
    // Exposures per outcome, in the order of ExposureOutcome.
    std::array<int, 5> outcomes{};
};

// One series' parameters as the window's boxes held them.
struct ReportSeries {
    QString label;              // "Серия I", "Испытуемые"
    QList<QStringList> entries; // {caption, value} as the parameter boxes show them
};

struct ReportContent {
    // The experiment.
    QString form; // "индивидуальная", "групповая"
    QDateTime started;
    QString runId;
    QStringList journalFiles;
    QStringList notes; // what else the reader must know, one line each

    QList<ReportSeries> series;

    // The table as the grid shows it, header row and column included.
    QList<QStringList> table;
    // The graph, drawn into the given rectangle; none leaves its place out.
    std::function<void(QPainter&, const QRect&)> drawGraph;
    QString graphCaption; // under the graph: which curves it shows

    // The two-series test's verdict as the message box showed it; empty for a group.
    QString conclusion;

    QList<ReportFit> fits;
    std::optional<ReportCurveComparison> curves;

    QList<ReportExposures> exposures;
};
