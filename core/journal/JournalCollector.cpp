#include "journal/JournalCollector.h"

#include "journal/AtomicFile.h"
#include "journal/JournalTexts.h"
#include "trial/TrialRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

QString CollectionFolder() {
    // On Unix the native format is INI in a ".conf" file: /etc/xdg, or the
    // first of $XDG_CONFIG_DIRS, then perception/perception.conf.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope,
                             QStringLiteral("perception"), QStringLiteral("perception"));
    return settings.value(QStringLiteral("journal/collect")).toString().trimmed();
}

CollectedNames CollectedNamesOf(const CollectRequest& r) {
    const QString stem = r.runId.isEmpty() ? QFileInfo(r.trialPath).completeBaseName()
                                           : TimeStem(r.started) + QLatin1Char('_') + r.runId;
    return {stem + QStringLiteral(".csv"), stem + QStringLiteral("_series.csv")};
}

struct JournalCollector::Shared {
    struct Entry {
        CollectRequest request;
        bool pending = true; // to be tried in this round
        unsigned generation = 0;
    };
    std::mutex mutex;
    QString folder;
    CollectTimes times;
    std::vector<Entry> owed; // asked for and not yet arrived, oldest first
    unsigned generation = 0;
    bool running = false;
    QString failure;
    JournalCollector* receiver = nullptr; // gone with the collector
};

namespace {

// The file as it is now, up to its last whole line.
std::optional<QString> copyWhole(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return from + QStringLiteral(": ") + source.errorString();
    QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return from + QStringLiteral(": ") + source.errorString();
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return WriteFileAtomically(to, bytes, 0640);
}

// The worker reaches the collector only through the shared part, under its
// lock.
void notify(JournalCollector* receiver, bool ok, const QString& text) {
    if (!receiver)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [receiver, ok, text] {
            if (ok)
                emit receiver->copied(text);
            else
                emit receiver->failed(text);
        },
        Qt::QueuedConnection);
}

void work(const std::shared_ptr<JournalCollector::Shared>& shared) {
    while (true) {
        CollectRequest request;
        unsigned generation = 0;
        QString folder;
        {
            std::lock_guard lock(shared->mutex);
            auto next = std::find_if(shared->owed.begin(), shared->owed.end(),
                                     [](const auto& e) { return e.pending; });
            // Once the collector is gone no new copy begins.
            if (next == shared->owed.end() || !shared->receiver) {
                shared->running = false;
                return;
            }
            next->pending = false;
            request = next->request;
            generation = next->generation;
            folder = shared->folder;
        }
        const CollectedNames names = CollectedNamesOf(request);
        const QString trialCopy = folder + QLatin1Char('/') + names.trials;
        // The series first: a trial file that has arrived has its parameters.
        std::optional<QString> error =
            copyWhole(request.seriesPath, folder + QLatin1Char('/') + names.series);
        if (!error)
            error = copyWhole(request.trialPath, trialCopy);

        std::lock_guard lock(shared->mutex);
        if (error) {
            shared->failure = CollectFailedText(*error);
            notify(shared->receiver, false, shared->failure);
            continue;
        }
        shared->failure.clear();
        std::erase_if(shared->owed, [&](const auto& e) {
            return e.request.trialPath == request.trialPath && e.generation == generation;
        });
        notify(shared->receiver, true, trialCopy);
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

void JournalCollector::collect(const CollectRequest& request) {
    std::lock_guard lock(m_shared->mutex);
    // What failed before is tried again, in its order.
    for (auto& e : m_shared->owed)
        e.pending = true;
    const unsigned generation = ++m_shared->generation;
    auto same = std::find_if(m_shared->owed.begin(), m_shared->owed.end(), [&](const auto& e) {
        return e.request.trialPath == request.trialPath;
    });
    if (same != m_shared->owed.end())
        *same = {request, true, generation};
    else
        m_shared->owed.push_back({request, true, generation});
    if (!m_shared->running) {
        try {
            std::thread(work, m_shared).detach();
            m_shared->running = true;
        } catch (const std::system_error& error) {
            // No thread to be had: the copy stays owed, like one that failed.
            m_shared->failure = CollectFailedText(QString::fromLocal8Bit(error.what()));
            notify(this, false, m_shared->failure);
        }
    }
}

bool JournalCollector::busy() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

QString JournalCollector::failure() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->failure;
}
