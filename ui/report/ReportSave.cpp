/*
 * Builds the report of the results on show and saves it where the user chooses. The results come
 * from the window's state, while the run's details come from its journals if they open, or from a
 * fallback with the state's parameters and a note. The menu action calls SaveReport, which asks
 * for a path, builds the content and reports a failure through the seams.
 */
#include "report/ReportSave.h"

#include "report/ReportBuilder.h"
#include "report/ReportFits.h"
#include "report/ReportJournals.h"
#include "report/ReportWriter.h"
#include "results/ResultsSave.h"

#include <QAction>

#include <algorithm>

ReportContent WindowReportContent(const WindowReportSource& source) {
    const ExperimentState& state = source.results();
    ReportRun run;
    std::vector<TrialRecord> trials;
    QList<FitSeedKey> seeds;
    // The callbacks other than results may be left unset; calling an empty std::function would
    // throw, so each is tested first.
    const QStringList files = source.journalFiles ? source.journalFiles() : QStringList{};
    bool read = false;
    if (!files.isEmpty()) {
        const OpenedJournals opened = OpenJournals(files);
        if (opened.results) {
            run = RunOfJournals(opened, trials);
            seeds = SeedKeysOfJournals(opened);
            read = true;
        }
    }
    if (!read) {
        run.started = source.started ? source.started() : QDateTime();
        run.series = {state.Params};
        run.notes << QStringLiteral("Записи опыта не прочитаны: параметры — последней серии, "
                                    "сводки экспозиций нет.");
    }
    ReportContent content = BuildReportContent(state, run, trials);
    // Seeded as the fit window is, and as the same journals' report without
    // a window is.
    if (source.seeds)
        seeds = source.seeds();
    else if (!read)
        seeds = SeedKeysOfRun(run.runId, std::clamp(int(state.subjectRow()), 0, kMaxSubjects));
    // Comes after BuildReportContent, since it extends that content's graph, caption and figures.
    AddFits(content, state, run.series, seeds);
    return content;
}

void SaveReport(const Seams& seams, const WindowReportSource& source) {
    const QDateTime started = source.started ? source.started() : QDateTime();
    const QString path =
        seams.saveFileName(QStringLiteral("Сохранить отчёт"),
                           ProposedResultsPath(started, QStringLiteral("report.pdf")),
                           {QStringLiteral("Отчёт PDF (*.pdf)")});
    // An empty path means the dialog was cancelled; nothing has been built by then.
    if (path.isEmpty())
        return;
    if (const std::optional<QString> error = WriteReport(WindowReportContent(source), path))
        seams.message(*error);
}

QAction* SaveReportAction(QObject* owner, const Seams& seams, WindowReportSource source) {
    auto* action = new QAction(QStringLiteral("Сохранить отчёт…"), owner);
    action->setObjectName(QStringLiteral("actSaveReport"));
    // The lambda holds its own copies of seams and source, so whatever they refer to must outlive
    // the action.
    QObject::connect(action, &QAction::triggered, action,
                     [seams, source = std::move(source)] { SaveReport(seams, source); });
    return action;
}
