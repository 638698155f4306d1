#include "results/TrialJournal.h"

#include "platform/WriteAll.h"
#include "results/Csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString JournalFailureMessage(const QString& why) {
    return QCoreApplication::translate(
               "TrialJournal",
               "Журнал опыта не записан: %1. Результаты можно сохранить из таблицы.")
        .arg(why);
}

void SyncFolder(const QString& folder) {
    // Done as far as it goes: a folder that cannot be opened or synced is passed over, and the
    // caller is not told.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString JournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/perception");
}

std::optional<QString> MakePrivateFolder(const QString& path,
                                         const std::function<void(const QString&)>& sync) {
    const QString clean = QDir::cleanPath(path);
    // The search starts at 1 so that the leading slash is not taken for the end of an empty name:
    // "/a/b" gives "/a", then "/a/b".
    qsizetype from = 1;
    while (true) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? clean : clean.left(slash);
        const QByteArray name = QFile::encodeName(part);
        // The result of mkdir tells a new folder from an old one, so only folders made here get
        // their mode set and their parent synced.
        if (!part.isEmpty() && ::mkdir(name.constData(), 0700) == 0) {
            // The umask may have taken more than the group's and others' rights
            // (0277 leaves 0500, where nothing can be made); a folder that was
            // there keeps its mode.
            if (::chmod(name.constData(), 0700) != 0) {
                // Kept at once, since building the text may change errno.
                const int error = errno;
                return part + QStringLiteral(": ") + errorText(error);
            }
            // The new name itself survives a power cut.
            sync(QFileInfo(part).path());
        } else if (!part.isEmpty() && errno != EEXIST) {
            const int error = errno;
            return part + QStringLiteral(": ") + errorText(error);
        }
        if (slash < 0)
            break;
        from = slash + 1;
    }
    // EEXIST also comes for a plain file of that name, so the end of the path is checked to be a
    // folder.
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

// Lines still waiting get one last try before the files are closed.
TrialJournal::~TrialJournal() {
    if (behind())
        flush();
    close();
}

void TrialJournal::NewExperiment() {
    // This must come before the resets below: behind() looks at m_experimentOpen and the waiting
    // lines, and flush needs the old start time if it has to open the files.
    if (behind())
        flush();
    close();
    m_trials.waiting.clear();
    m_series.waiting.clear();
    m_experimentBegun = true;
    m_experimentOpen = false;
    m_runId = QUuid();
    m_seriesCount = 0;
    m_pendingSeries.reset();
    m_reported = false;
    m_failure.reset();
    m_failedSinceTaken = false;
}

// Only remembers the series; its line is made at its first trial. A series without trials leaves
// no line but still uses up a number, and a second call before a trial replaces the first.
void TrialJournal::SeriesStarts(const ExperimentParameters& params) {
    SeriesRecord record;
    record.series = ++m_seriesCount;
    record.params = params;
    m_pendingSeries = record;
}

void TrialJournal::TrialStarts(const QDateTime& now, ExposurePath path, RefreshRate refresh) {
    if (!m_experimentBegun)
        return;
    // Stands before the check of m_enabled, so the start time and the run's id are set even when
    // nothing is written.
    if (!m_experimentOpen) {
        m_experimentOpen = true;
        m_started = now;
        m_runId = QUuid::createUuid();
    }
    if (!m_enabled)
        return;
    if (m_pendingSeries) {
        m_pendingSeries->started = now;
        m_pendingSeries->runId = m_runId;
        m_pendingSeries->label = m_label;
        m_pendingSeries->path = path;
        // A refresh rate is recorded only for the frame-locked path; others get an empty one.
        m_pendingSeries->refresh = path == ExposurePath::FrameLocked ? refresh : RefreshRate{};
        m_series.waiting += CsvLine(SeriesRecordCells(*m_pendingSeries));
        m_pendingSeries.reset();
    }
    // Called even when no series line was added: it makes the files at the first trial and tries
    // older lines again.
    flush();
}

void TrialJournal::TrialAnswered(const TrialRecord& record) {
    if (!m_experimentOpen || !m_enabled)
        return;
    m_trials.waiting += CsvLine(TrialRecordCells(record));
    flush();
}

std::optional<QString> TrialJournal::TakeFailureToReport() {
    // Asking clears the mark, so one failure is told once. If the lines have reached the disk
    // since, Failure() gives nothing.
    if (!std::exchange(m_failedSinceTaken, false))
        return std::nullopt;
    return Failure();
}

std::optional<QString> TrialJournal::Failure() const {
    return behind() ? m_failure : std::nullopt;
}

bool TrialJournal::behind() const {
    // Files that are not open count as behind even with no line waiting, so a failed open shows as
    // a failure too.
    return m_enabled && m_experimentOpen &&
           (m_trials.fd < 0 || !m_trials.waiting.isEmpty() || !m_series.waiting.isEmpty());
}

void TrialJournal::flush() {
    if (m_trials.fd < 0) {
        if (const auto error = open()) {
            fail(*error);
            return;
        }
    }
    std::optional<QString> error;
    // The series file goes first, so a series is described before its trials are added. An error
    // in one file does not keep the other from being tried; the first error is the one passed on.
    for (File* file : {&m_series, &m_trials})
        if (auto why = append(*file); why && !error)
            error = std::move(why);
    if (error)
        fail(*error);
}

std::optional<QString> TrialJournal::open() {
    const QString folder = this->folder();
    if (auto error = MakePrivateFolder(folder))
        return error;
    const QString stem = folder + QLatin1Char('/') + TimeStem(m_started);
    // Created for writing, so the umask cannot make them unwritable, then
    // given their mode whatever the umask took.
    const auto create = [](const QString& path) {
        // O_EXCL makes a taken name fail with EEXIST instead of opening the file that is there.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::fchmod(fd, 0600);
        return fd;
    };
    const auto remove = [](File& file) {
        ::close(file.fd);
        ::unlink(QFile::encodeName(file.path).constData());
        file.fd = -1;
        file.path.clear();
    };
    // Both files must get the same number. If the plain name is free for the trials but its
    // _series.csv is taken, the new trial file is removed and _2 is tried for both. The search
    // gives up after _999.
    for (int n = 1;; ++n) {
        if (n == 1000)
            return stem + QStringLiteral(".csv: ") + errorText(EEXIST);
        const QString name = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        m_trials.path = name + QStringLiteral(".csv");
        m_trials.fd = create(m_trials.path);
        if (m_trials.fd < 0) {
            const int error = errno;
            const QString path = std::exchange(m_trials.path, QString());
            if (error == EEXIST)
                continue;
            return path + QStringLiteral(": ") + errorText(error);
        }
        m_series.path = name + QStringLiteral("_series.csv");
        m_series.fd = create(m_series.path);
        if (m_series.fd >= 0)
            break;
        const int error = errno;
        const QString path = std::exchange(m_series.path, QString());
        remove(m_trials);
        if (error != EEXIST)
            return path + QStringLiteral(": ") + errorText(error);
    }
    m_trials.size = 0;
    m_series.size = 0;
    // The headers go first, each on its own; a file whose header cannot be
    // written is not left behind empty.
    for (auto [file, header] :
         {std::pair{&m_trials, TrialRecordHeader()}, std::pair{&m_series, SeriesRecordHeader()}}) {
        // A stand-alone File on the same descriptor carries the header through append, so lines
        // already waiting stay untouched and come after it.
        File head{file->fd, 0, file->path, CsvLine(header)};
        if (auto error = append(head)) {
            // Both files go, even if one header was written: with the descriptors back at -1, the
            // next flush starts open() afresh.
            remove(m_trials);
            remove(m_series);
            return error;
        }
        file->size = head.size;
    }
    // The new names themselves survive a power cut.
    SyncFolder(folder);
    return std::nullopt;
}

std::optional<QString> TrialJournal::append(File& file) {
    if (file.waiting.isEmpty())
        return std::nullopt;
    // A line counts as written only once fdatasync has succeeded too; until then size and waiting
    // stay as they were.
    if (WriteAll(file.fd, file.waiting) && ::fdatasync(file.fd) == 0) {
        file.size += file.waiting.size();
        file.waiting.clear();
        return std::nullopt;
    }
    // Taken before the truncation, which can set errno anew.
    const int error = errno;
    // No torn line stays behind: the file ends with its last whole one.
    if (::ftruncate(file.fd, file.size) == 0)
        ::fdatasync(file.fd);
    return file.path + QStringLiteral(": ") + errorText(error);
}

void TrialJournal::fail(const QString& why) {
    m_failure = why;
    m_failedSinceTaken = true;
    // Later failures of the same experiment still renew m_failure above but print nothing more.
    if (std::exchange(m_reported, true))
        return;
    m_report(QStringLiteral("perception: the trial journal of this experiment cannot be written, "
                            "the experiment goes on and each trial tries again: ") +
             why);
}

// Leaves the waiting lines alone; NewExperiment clears those itself.
void TrialJournal::close() {
    for (File* file : {&m_trials, &m_series}) {
        if (file->fd >= 0)
            ::close(file->fd);
        file->fd = -1;
        file->size = 0;
        file->path.clear();
    }
}
