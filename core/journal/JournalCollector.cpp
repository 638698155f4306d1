#include "journal/JournalCollector.h"

#include "journal/AtomicFile.h"
#include "journal/JournalTexts.h"
#include "journal/PendingCopies.h"
#include "platform/LabSettings.h"
#include "trial/TrialRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

QString CollectionFolder() {
    return LabSetting(QStringLiteral("journal/collect"));
}

CollectedNames CollectedNamesOf(const CollectRequest& r) {
    const QString stem = r.runId.isEmpty() ? QFileInfo(r.trialPath).completeBaseName()
                                           : TimeStem(r.started) + QLatin1Char('_') + r.runId;
    return {stem + QStringLiteral(".csv"), stem + QStringLiteral("_series.csv")};
}

struct JournalCollector::Shared {
    struct Entry {
        CollectRequest request;
        bool toTry = true; // in this round
        unsigned generation = 0;
    };
    struct Outcome {
        bool ok = false;
        QString trialPath;
        QString text; // the copy's path, or the operator's message
    };
    std::mutex mutex;
    std::condition_variable changed;
    QString folder;
    CollectTimes times;
    QString record;
    std::vector<Entry> owed; // asked for and not yet arrived, oldest first
    unsigned generation = 0;
    bool running = false; // a supervisor is at the owed copies
    QString current;      // the trial file of the copy under way
    QString failure;
    std::vector<Outcome> outcomes;        // not yet signalled
    JournalCollector* receiver = nullptr; // gone with the collector
};

namespace {

// One copy's worker and the supervisor waiting for it. Once given up, the
// worker touches nothing of the collector's and renames nothing.
struct Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<QString> error;
    std::atomic<bool> givenUp{false};
};

// The file as it is now, up to its last whole line, unless the copy holds it
// already or a later state of it.
std::optional<QString> copyWhole(const QString& from, const QString& to, const Job& job) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return from + QStringLiteral(": ") + source.errorString();
    QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return from + QStringLiteral(": ") + source.errorString();
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // A worker given up while it read writes nothing.
    if (job.givenUp)
        return to + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ECANCELED));
    // Reading the last copy is where a share that does not answer holds the
    // worker: at its first touch of the share.
    QFile held(to);
    if (held.exists() && held.open(QIODevice::ReadOnly) && held.readAll().startsWith(bytes))
        return std::nullopt;
    return WriteFileAtomically(to, bytes, 0640, [&job] { return !job.givenUp; });
}

void copyBoth(const CollectRequest& request, const QString& folder, Job& job) {
    const CollectedNames names = CollectedNamesOf(request);
    // The series first: a trial file that has arrived has its parameters.
    std::optional<QString> error =
        copyWhole(request.seriesPath, folder + QLatin1Char('/') + names.series, job);
    if (!error)
        error = copyWhole(request.trialPath, folder + QLatin1Char('/') + names.trials, job);
    std::lock_guard lock(job.mutex);
    job.error = std::move(error);
    job.done = true;
    job.finished.notify_all();
}

// The copy on a worker of its own, waited for up to its bound.
std::optional<QString> copyWithin(const CollectRequest& request, const QString& folder,
                                  std::chrono::milliseconds bound) {
    auto job = std::make_shared<Job>();
    try {
        std::thread([job, request, folder] { copyBoth(request, folder, *job); }).detach();
    } catch (const std::system_error& error) {
        return QString::fromLocal8Bit(error.what());
    }
    std::unique_lock lock(job->mutex);
    if (job->finished.wait_for(lock, bound, [&] { return job->done; }))
        return job->error;
    job->givenUp = true;
    return CollectNoAnswerText(int((bound.count() + 999) / 1000));
}

void supervise(const std::shared_ptr<JournalCollector::Shared>& shared) {
    while (true) {
        CollectRequest request;
        unsigned generation = 0;
        QString folder;
        QString record;
        std::chrono::milliseconds bound{};
        {
            std::lock_guard lock(shared->mutex);
            auto next = std::find_if(shared->owed.begin(), shared->owed.end(),
                                     [](const auto& e) { return e.toTry; });
            // Once the collector is gone no new copy begins.
            if (next == shared->owed.end() || !shared->receiver) {
                shared->running = false;
                shared->current.clear();
                shared->changed.notify_all();
                return;
            }
            next->toTry = false;
            request = next->request;
            generation = next->generation;
            folder = shared->folder;
            record = shared->record;
            bound = shared->times.copy;
            shared->current = request.trialPath;
        }
        const std::optional<QString> error = copyWithin(request, folder, bound);
        // The record is the user's own disk: it is kept outside the lock.
        if (!record.isEmpty()) {
            if (error)
                RecordPendingCopy(record, {request, QDateTime::currentDateTime(), *error});
            else
                ClearPendingCopy(record, request.trialPath);
        }

        std::lock_guard lock(shared->mutex);
        shared->current.clear();
        JournalCollector::Shared::Outcome outcome{!error, request.trialPath, {}};
        if (error) {
            shared->failure = CollectFailedText(folder, request.trialPath, *error);
            outcome.text = shared->failure;
        } else {
            shared->failure.clear();
            std::erase_if(shared->owed, [&](const auto& e) {
                return e.request.trialPath == request.trialPath && e.generation == generation;
            });
            outcome.text = folder + QLatin1Char('/') + CollectedNamesOf(request).trials;
        }
        shared->outcomes.push_back(std::move(outcome));
        if (JournalCollector* receiver = shared->receiver)
            QMetaObject::invokeMethod(receiver, "deliver", Qt::QueuedConnection);
        shared->changed.notify_all();
    }
}

} // namespace

JournalCollector::JournalCollector(const QString& folder, CollectTimes times, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_shared->folder = folder;
    m_shared->times = times;
    m_shared->receiver = this;
}

JournalCollector::~JournalCollector() {
    std::lock_guard lock(m_shared->mutex);
    m_shared->receiver = nullptr;
}

QString JournalCollector::folder() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->folder;
}

CollectTimes JournalCollector::times() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->times;
}

void JournalCollector::setRecord(const QString& record) {
    std::lock_guard lock(m_shared->mutex);
    m_shared->record = record;
}

void JournalCollector::collect(const CollectRequest& request) {
    {
        std::lock_guard lock(m_shared->mutex);
        const unsigned generation = ++m_shared->generation;
        auto same = std::find_if(m_shared->owed.begin(), m_shared->owed.end(), [&](const auto& e) {
            return e.request.trialPath == request.trialPath;
        });
        if (same != m_shared->owed.end())
            *same = {request, true, generation};
        else
            m_shared->owed.push_back({request, true, generation});
    }
    retry();
}

void JournalCollector::retry() {
    const QString record = [this] {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->record;
    }();
    std::vector<PendingCopy> recorded;
    if (!record.isEmpty())
        // A journal removed since has nothing left to copy.
        ChangePendingCopies(record, [&](std::vector<PendingCopy>& copies) {
            std::erase_if(copies, [](const PendingCopy& c) {
                return !QFileInfo::exists(c.request.trialPath);
            });
            recorded = copies;
        });
    std::lock_guard lock(m_shared->mutex);
    for (const PendingCopy& c : recorded)
        if (std::none_of(m_shared->owed.begin(), m_shared->owed.end(),
                         [&](const auto& e) { return e.request.trialPath == c.request.trialPath; }))
            m_shared->owed.push_back({c.request, true, ++m_shared->generation});
    // What failed before is tried again, in its order.
    for (auto& e : m_shared->owed)
        e.toTry = true;
    if (!m_shared->owed.empty() && !m_shared->running)
        start();
}

void JournalCollector::start() {
    try {
        std::thread(supervise, m_shared).detach();
        m_shared->running = true;
    } catch (const std::system_error& error) {
        // No thread to be had: the copies stay owed, like ones that failed.
        for (auto& e : m_shared->owed) {
            e.toTry = false;
            m_shared->failure = CollectFailedText(m_shared->folder, e.request.trialPath,
                                                  QString::fromLocal8Bit(error.what()));
            m_shared->outcomes.push_back({false, e.request.trialPath, m_shared->failure});
        }
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

bool JournalCollector::busy() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

bool JournalCollector::copying(const QString& trialPath) const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->current == trialPath ||
           std::any_of(m_shared->owed.begin(), m_shared->owed.end(),
                       [&](const auto& e) { return e.toTry && e.request.trialPath == trialPath; });
}

bool JournalCollector::wait(std::chrono::milliseconds most) {
    bool idle = false;
    {
        std::unique_lock lock(m_shared->mutex);
        idle = m_shared->changed.wait_for(lock, most, [this] { return !m_shared->running; });
    }
    deliver();
    return idle;
}

void JournalCollector::keepOwed(const QString& reason) {
    std::vector<CollectRequest> owed;
    QString record;
    {
        std::lock_guard lock(m_shared->mutex);
        record = m_shared->record;
        for (const auto& e : m_shared->owed)
            owed.push_back(e.request);
    }
    if (record.isEmpty() || owed.empty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    ChangePendingCopies(record, [&](std::vector<PendingCopy>& copies) {
        for (const CollectRequest& r : owed)
            if (std::none_of(copies.begin(), copies.end(), [&](const PendingCopy& c) {
                    return c.request.trialPath == r.trialPath;
                }))
                copies.push_back({r, now, reason});
    });
}

QString JournalCollector::failure() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->failure;
}

void JournalCollector::deliver() {
    std::vector<Shared::Outcome> outcomes;
    {
        std::lock_guard lock(m_shared->mutex);
        outcomes.swap(m_shared->outcomes);
    }
    for (const Shared::Outcome& o : outcomes) {
        if (o.ok)
            emit copied(o.text, o.trialPath);
        else
            emit failed(o.text, o.trialPath);
    }
}
