#include "journal/PendingCopies.h"

#include "journal/AtomicFile.h"
#include "journal/CsvReader.h"
#include "results/Csv.h"

#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QStringList kColumns{QStringLiteral("trials"),  QStringLiteral("series"),
                           QStringLiteral("started"), QStringLiteral("run_id"),
                           QStringLiteral("since"),   QStringLiteral("reason")};

QString timeText(const QDateTime& time) {
    return time.toString(Qt::ISODateWithMs);
}

std::vector<PendingCopy> parse(QIODevice& device) {
    std::vector<PendingCopy> copies;
    CsvReader reader(device);
    CsvRow row;
    bool header = true;
    while (reader.next(row)) {
        if (std::exchange(header, false)) {
            if (row.cells != kColumns)
                return {};
            continue;
        }
        // A line edited by hand that no longer names a journal is dropped.
        if (row.cells.size() != kColumns.size() || row.cells[0].isEmpty())
            continue;
        PendingCopy copy;
        copy.request = {row.cells[0], row.cells[1],
                        QDateTime::fromString(row.cells[2], Qt::ISODateWithMs), row.cells[3]};
        copy.since = QDateTime::fromString(row.cells[4], Qt::ISODateWithMs);
        copy.reason = row.cells[5];
        copies.push_back(std::move(copy));
    }
    return copies;
}

// An exclusive lock on the record's lock file for as long as it lives.
class RecordLock {
public:
    explicit RecordLock(const QString& record)
        : m_fd(::open(QFile::encodeName(record + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RecordLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

QString PendingRecordPath(const QString& journalFolder) {
    return journalFolder + QStringLiteral("/.collect-pending.csv");
}

std::vector<PendingCopy> ReadPendingCopies(const QString& record) {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file);
}

bool ChangePendingCopies(const QString& record,
                         const std::function<void(std::vector<PendingCopy>&)>& change) {
    const RecordLock lock(record);
    if (!lock.held())
        return false;
    std::vector<PendingCopy> copies = ReadPendingCopies(record);
    const std::vector<PendingCopy> before = copies;
    change(copies);
    const auto same = [](const PendingCopy& a, const PendingCopy& b) {
        return a.request.trialPath == b.request.trialPath && a.reason == b.reason &&
               a.since == b.since;
    };
    if (std::equal(copies.begin(), copies.end(), before.begin(), before.end(), same) &&
        (!copies.empty() || !QFile::exists(record)))
        return true;
    if (copies.empty())
        return QFile::remove(record) || !QFile::exists(record);
    QList<QStringList> rows{kColumns};
    for (const PendingCopy& c : copies)
        rows << QStringList{c.request.trialPath, c.request.seriesPath, timeText(c.request.started),
                            c.request.runId,     timeText(c.since),    c.reason};
    return !WriteFileAtomically(record, CsvText(rows), 0600);
}

bool RecordPendingCopy(const QString& record, const PendingCopy& copy) {
    return ChangePendingCopies(record, [&](std::vector<PendingCopy>& copies) {
        auto same = std::find_if(copies.begin(), copies.end(), [&](const PendingCopy& c) {
            return c.request.trialPath == copy.request.trialPath;
        });
        if (same == copies.end()) {
            copies.push_back(copy);
            return;
        }
        same->request = copy.request;
        same->reason = copy.reason;
    });
}

bool ClearPendingCopy(const QString& record, const QString& trialPath) {
    return ChangePendingCopies(record, [&](std::vector<PendingCopy>& copies) {
        std::erase_if(copies,
                      [&](const PendingCopy& c) { return c.request.trialPath == trialPath; });
    });
}
