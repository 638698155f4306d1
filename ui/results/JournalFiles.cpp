#include "results/JournalFiles.h"

#include "results/ResultsSave.h"

#include <QCoreApplication>

QStringList ChooseJournals(const Seams& seams, const QString& folder) {
    return seams.openFileNames(
        QCoreApplication::translate("JournalFiles", "Открыть записи"), folder,
        {QCoreApplication::translate("JournalFiles", "Журналы опытов (*.csv)"),
         QCoreApplication::translate("JournalFiles", "Все файлы (*)")});
}

void SaveMergedJournal(const Seams& seams, const ShownResults& shown) {
    const QString path = seams.saveFileName(
        QCoreApplication::translate("JournalFiles", "Сохранить записи"),
        ProposedResultsPath(shown.started, QStringLiteral("journal.csv")),
        {QCoreApplication::translate("JournalFiles", "Журнал опытов CSV (*.csv)")});
    if (path.isEmpty())
        return;
    if (const auto error = WriteMergedJournal(shown, path))
        seams.message(
            QCoreApplication::translate("JournalFiles", "Не удалось сохранить записи: %1.")
                .arg(*error));
}
