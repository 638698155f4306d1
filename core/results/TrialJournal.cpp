#include "results/TrialJournal.h"

#include "results/Csv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole buffer, through interruptions and short writes.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

QString JournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/perception");
}

std::optional<QString> MakePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    qsizetype from = 1;
    while (true) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? clean : clean.left(slash);
        const QByteArray name = QFile::encodeName(part);
        if (!part.isEmpty() && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            return part + QStringLiteral(": ") + errorText(error);
        }
        if (slash < 0)
            break;
        from = slash + 1;
    }
    struct stat info {};
    if (::stat(QFile::encodeName(clean).constData(), &info) != 0) {
        const int error = errno;
        return clean + QStringLiteral(": ") + errorText(error);
    }
    if (!S_ISDIR(info.st_mode))
        return clean + QStringLiteral(": ") + errorText(ENOTDIR);
    return std::nullopt;
}

TrialJournal::TrialJournal(Report report) : m_report(std::move(report)) {
    if (!m_report)
        m_report = [](const QString& line) {
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        };
}

TrialJournal::~TrialJournal() {
    close();
}

void TrialJournal::NewExperiment() {
    close();
    m_experimentBegun = true;
    m_experimentOpen = false;
    m_seriesCount = 0;
    m_pendingSeries.reset();
}

void TrialJournal::SeriesStarts(const ExperimentParameters& params) {
    m_pendingSeries = SeriesRecord{++m_seriesCount, QDateTime(), params};
}

void TrialJournal::TrialStarts(const QDateTime& now) {
    if (!m_experimentBegun)
        return;
    if (!m_experimentOpen) {
        m_experimentOpen = true;
        m_started = now;
        if (m_enabled && !open(now))
            return;
    }
    if (!m_pendingSeries || m_series.fd < 0)
        return;
    m_pendingSeries->started = now;
    const QByteArray line = CsvLine(SeriesRecordCells(*m_pendingSeries));
    m_pendingSeries.reset();
    append(m_series, line);
}

void TrialJournal::TrialAnswered(const TrialRecord& record) {
    if (m_trials.fd >= 0)
        append(m_trials, CsvLine(TrialRecordCells(record)));
}

bool TrialJournal::open(const QDateTime& now) {
    const QString folder = this->folder();
    if (const auto error = MakePrivateFolder(folder)) {
        fail(*error);
        return false;
    }
    const QString stem = folder + QLatin1Char('/') + TimeStem(now);
    const auto create = [](const QString& path) {
        return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      0600);
    };
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        m_trials = {create(name + QStringLiteral(".csv")), 0, name + QStringLiteral(".csv")};
        if (m_trials.fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            fail(m_trials.path + QStringLiteral(": ") + errorText(error));
            return false;
        }
        m_series = {create(name + QStringLiteral("_series.csv")), 0,
                    name + QStringLiteral("_series.csv")};
        if (m_series.fd >= 0)
            break;
        const int error = errno;
        ::close(m_trials.fd);
        ::unlink(QFile::encodeName(m_trials.path).constData());
        m_trials = {};
        if (error != EEXIST) {
            fail(name + QStringLiteral("_series.csv: ") + errorText(error));
            return false;
        }
    }
    if (m_trials.fd < 0) {
        fail(stem + QStringLiteral(".csv: ") + errorText(EEXIST));
        return false;
    }
    if (!append(m_trials, CsvLine(TrialRecordHeader())) ||
        !append(m_series, CsvLine(SeriesRecordHeader())))
        return false;
    // The new names themselves survive a power cut.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool TrialJournal::append(File& file, const QByteArray& line) {
    if (writeAll(file.fd, line) && ::fdatasync(file.fd) == 0) {
        file.size += line.size();
        return true;
    }
    const int error = errno;
    // No torn line stays behind: the file ends with its last whole one.
    if (::ftruncate(file.fd, file.size) == 0)
        ::fdatasync(file.fd);
    fail(file.path + QStringLiteral(": ") + errorText(error));
    return false;
}

void TrialJournal::fail(const QString& why) {
    // Closed, the journal writes nothing more until the next experiment, so
    // this is said once per experiment.
    close();
    m_report(QStringLiteral("perception: the trial journal of this experiment cannot be written, "
                            "the experiment goes on without it: ") +
             why);
}

void TrialJournal::close() {
    for (File* file : {&m_trials, &m_series}) {
        if (file->fd >= 0)
            ::close(file->fd);
        *file = {};
    }
}
