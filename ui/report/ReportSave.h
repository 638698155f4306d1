#pragma once

#include "app/ExperimentState.h"
#include "fit/FitInputs.h"
#include "platform/Seams.h"
#include "report/ReportContent.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <functional>

class QAction;
class QObject;

// The report of the results the window shows.
struct WindowReportSource {
    std::function<const ExperimentState&()> results;
    // When the experiment started (for the proposed file name).
    std::function<QDateTime()> started;
    // The trial files the results are counted from: the running experiment's
    // journal, or the journals opened; they give each series' parameters,
    // the run id and the exposures.
    std::function<QStringList()> journalFiles;
    // Each row's fit seed, as the fit window takes them; where not given,
    // those of the journals read (or of the run).
    std::function<QList<FitSeedKey>()> seeds;
};

// The content: the table, the verdict and the fits of the results on show;
// the experiment, its series and exposures from its journal where that can
// be read; the graph of the pair on show (or of the default pair) as the
// work area draws it, with the fitted curves over it.
ReportContent WindowReportContent(const WindowReportSource& source);

// "Сохранить отчёт…": where the file dialog says, a PDF; a failure is told.
void SaveReport(const Seams& seams, const WindowReportSource& source);
// The menu item that does it, for the table's and the graph's menus.
QAction* SaveReportAction(QObject* owner, const Seams& seams, WindowReportSource source);
