#include "app/SaveGuard.h"

#include "journal/JournalTexts.h"
#include "journal/OutputGuard.h"

Seams GuardingJournals(Seams seams, std::function<QStringList()> journals) {
    seams.saveFileName = [save = std::move(seams.saveFileName), message = seams.message,
                          journals = std::move(journals)](const QString& caption,
                                                          const QString& proposedPath,
                                                          const QStringList& filters) {
        const QString path = save(caption, proposedPath, filters);
        if (path.isEmpty())
            return path;
        if (const std::optional<QString> replaced = JournalReplacedBy(path, journals())) {
            message(SaveOverJournalText(*replaced));
            return QString();
        }
        return path;
    };
    return seams;
}
