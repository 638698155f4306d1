#include "results/JournalFiles.h"

#include "journal/JournalReader.h"
#include "results/ResultsSave.h"

#include <QCoreApplication>
#include <QFileInfo>

QStringList ChooseJournals(const Seams& seams, const QString& folder) {
    // A journal is listed once, by its trials; its series file only where
    // they are gone (chosen, it says so).
    const auto seriesOfAJournal = [](const QString& path) {
        const JournalPaths journal = JournalPathsOf(path);
        return path == journal.series && QFileInfo::exists(journal.trials);
    };
    return seams.openFileNames(
        QCoreApplication::translate("JournalFiles", "Открыть записи"), folder,
        {QCoreApplication::translate("JournalFiles", "Журналы опытов, по файлу на журнал (*.csv)"),
         QCoreApplication::translate("JournalFiles", "Все файлы (*)")},
        seriesOfAJournal);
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
