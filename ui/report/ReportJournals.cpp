#include "report/ReportJournals.h"

#include <QFileInfo>

ReportRun RunOfShown(const ShownResults& shown) {
    ReportRun run;
    run.started = shown.started;
    run.runId = shown.runId;
    for (const QString& file : shown.files)
        run.journalFiles << QFileInfo(file).fileName();
    run.notes = shown.notes;
    run.method = MethodsLine(shown);
    if (shown.secondSeriesIncomplete && !run.notes.contains(SecondSeriesIncompleteText()))
        run.notes << SecondSeriesIncompleteText();
    run.series = shown.series;
    run.refreshHz = shown.refreshHz;
    return run;
}

ReportContent ReportFromShown(const ShownResults& shown,
                              std::pair<std::uint8_t, std::uint8_t> pair) {
    ExperimentState state = shown.state;
    if (pair.first != kNoSubject) {
        state.CompareFirst = pair.first;
        state.CompareSecond = pair.second;
    }
    ReportContent content = BuildReportContent(state, RunOfShown(shown), shown.trials());
    AddFits(content, shown);
    return content;
}
