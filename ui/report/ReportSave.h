#pragma once

#include "fit/FitInputs.h"
#include "platform/Seams.h"
#include "report/ReportContent.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <functional>

class QAction;
class QObject;

// The report of the results the window shows.
struct WindowReportSource {
    // The results on show (none: nothing to report).
    std::function<ShownResultsPtr()> shown;
    // The pair of subjects whose graph is on show; both 101 for the default.
    std::function<std::pair<std::uint8_t, std::uint8_t>()> pair;
};

// The content: the experiment, its series, the table, the verdict, the
// exposures and the fits of the results on show; the graph of the pair on
// show (or of the default pair) as the work area draws it, with the fitted
// curves over it.
ReportContent WindowReportContent(const WindowReportSource& source);

// "Сохранить отчёт…": where the file dialog says, a PDF; a failure is told.
void SaveReport(const Seams& seams, const WindowReportSource& source);
// The menu item that does it, for the table's and the graph's menus.
QAction* SaveReportAction(QObject* owner, const Seams& seams, WindowReportSource source);
