#include "results/JournalFiles.h"

#include "results/ResultsSave.h"

QStringList ChooseJournals(const Seams& seams, const QString& folder) {
    return seams.openFileNames(
        QStringLiteral("Открыть записи"), folder,
        {QStringLiteral("Журналы опытов (*.csv)"), QStringLiteral("Все файлы (*)")});
}

void SaveMergedJournal(const Seams& seams, const ShownResults& shown) {
    const QString path =
        seams.saveFileName(QStringLiteral("Сохранить записи"),
                           ProposedResultsPath(shown.started, QStringLiteral("journal.csv")),
                           {QStringLiteral("Журнал опытов CSV (*.csv)")});
    if (path.isEmpty())
        return;
    if (const auto error = WriteMergedJournal(shown, path))
        seams.message(QStringLiteral("Не удалось сохранить записи: %1.").arg(*error));
}
