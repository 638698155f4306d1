#include "report/ReportSave.h"

#include "report/ReportBuilder.h"
#include "report/ReportJournals.h"
#include "report/ReportWriter.h"
#include "results/ResultsSave.h"

#include <QAction>
#include <QCoreApplication>

ReportContent WindowReportContent(const WindowReportSource& source) {
    const ShownResultsPtr shown = source.shown ? source.shown() : ShownResultsPtr();
    if (!shown)
        return ReportFromShown(ShownResults{});
    return ReportFromShown(*shown, source.pair ? source.pair() : std::pair{kNoSubject, kNoSubject});
}

void SaveReport(const Seams& seams, const WindowReportSource& source) {
    const ShownResultsPtr shown = source.shown ? source.shown() : ShownResultsPtr();
    const QDateTime started = shown ? shown->started : QDateTime();
    const QString path =
        seams.saveFileName(QCoreApplication::translate("ReportSave", "Сохранить отчёт"),
                           ProposedResultsPath(started, QStringLiteral("report.pdf")),
                           {QCoreApplication::translate("ReportSave", "Отчёт PDF (*.pdf)")});
    if (path.isEmpty())
        return;
    if (const std::optional<QString> error = WriteReport(WindowReportContent(source), path))
        seams.message(*error);
}

QAction* SaveReportAction(QObject* owner, const Seams& seams, WindowReportSource source) {
    auto* action =
        new QAction(QCoreApplication::translate("ReportSave", "Сохранить отчёт…"), owner);
    action->setObjectName(QStringLiteral("actSaveReport"));
    QObject::connect(action, &QAction::triggered, action,
                     [seams, source = std::move(source)] { SaveReport(seams, source); });
    return action;
}
