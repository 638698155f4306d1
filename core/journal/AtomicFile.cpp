#include "journal/AtomicFile.h"

#include "platform/WriteAll.h"
#include "results/TrialJournal.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(const QString& path, int error) {
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                           unsigned mode,
                                           const std::function<bool()>& stillWanted) {
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(path);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".part-%1-%2").arg(::getpid()).arg(++counter);
    const QByteArray name = QFile::encodeName(temporary);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return reason(path, errno);
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(name.constData());
        return reason(path, written ? errno : error);
    }
    if (stillWanted && !stillWanted()) {
        ::unlink(name.constData());
        return reason(path, ECANCELED);
    }
    if (::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        const int renameError = errno;
        ::unlink(name.constData());
        return reason(path, renameError);
    }
    SyncFolder(info.absolutePath());
    return std::nullopt;
}
