#include "report/ReportCommand.h"

#include "platform/Translations.h"
#include "report/ReportJournals.h"
#include "report/ReportWriter.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <cstdio>
#include <memory>

namespace {

void fail(const QString& message) {
    // One line, whatever the message holds.
    QString line = message.simplified();
    std::fprintf(stderr, "perception: %s\n", line.toLocal8Bit().constData());
}

// Qt's own remarks (a runtime folder not set, a font substituted) are no
// business of a script reading the standard error output; its failures are.
void quietQt(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int RunReport(const QStringList& journals, const QString& output) {
    // The report is drawn, never shown: no display is needed, whatever the
    // session has (over ssh, in a script, in a teacher's batch).
    const QtMessageHandler previous = qInstallMessageHandler(quietQt);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "perception";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        InstallTranslations(InterfaceLanguageOfThisPC());
    }
    const OpenedJournals opened = OpenJournals(journals);
    if (!opened.results) {
        fail(opened.error);
        return 1;
    }
    if (const std::optional<QString> error =
            WriteReport(ReportFromShown(*ShownFromJournals(opened)), output)) {
        fail(*error);
        return 1;
    }
    // Written without the files that could not be read: each named, and a
    // status of its own.
    for (const QString& refused : opened.unread)
        fail(refused);
    return opened.unread.isEmpty() ? 0 : 3;
}
