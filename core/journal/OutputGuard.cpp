#include "journal/OutputGuard.h"

#include "journal/JournalReader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Links on the way to a file that is not there, as the kernel would follow them.
constexpr int kMaxLinks = 40;

// Where a path leads: the file's canonical path when it is there; a dangling
// link's target followed; else the canonical folder it is to be made in
// (itself resolved the same way) and its name.
QString resolved(const QString& path, int links = 0) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    if (info.isSymLink() && links < kMaxLinks)
        return resolved(info.symLinkTarget(), links + 1);
    const QString folder = info.absolutePath();
    if (folder == path || info.fileName().isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir::cleanPath(resolved(folder, links) + QLatin1Char('/') + info.fileName());
}

} // namespace

std::optional<QString> JournalReplacedBy(const QString& output, const QStringList& journals) {
    const QString target = resolved(output);
    for (const QString& journal : journals) {
        const JournalPaths files = JournalPathsOf(journal);
        for (const QString& file : {files.trials, files.series})
            if (resolved(file) == target)
                return file;
    }
    return std::nullopt;
}
