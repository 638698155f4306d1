#include "flow/JournalCollection.h"

#include "journal/JournalTexts.h"
#include "journal/PendingCopies.h"
#include "results/TrialJournal.h"

#include <QUuid>

#include <algorithm>

JournalCollection::JournalCollection(const QString& folder, CollectTimes times,
                                     std::function<QString()> journalFolder,
                                     MessageBox::Handler message, std::function<bool()> mayTell,
                                     QObject* parent)
    : QObject(parent), m_times(times), m_journalFolder(std::move(journalFolder)),
      m_message(std::move(message)), m_mayTell(std::move(mayTell)) {
    if (folder.isEmpty())
        return;
    m_collector = new JournalCollector(folder, times, this);
    connect(m_collector, &JournalCollector::failed, this, &JournalCollection::failed);
    connect(m_collector, &JournalCollector::copied, this,
            [this](const QString&, const QString& trialPath) { copied(trialPath); });
}

void JournalCollection::useRecord() {
    m_collector->setRecord(PendingRecordPath(m_journalFolder()));
}

void JournalCollection::started() {
    if (!m_collector)
        return;
    useRecord();
    const QString record = PendingRecordPath(m_journalFolder());
    m_quiet = true;
    m_collector->retry();
    m_collector->wait(m_times.subjectEnd);
    m_quiet = false;
    // The record is what is still owed; a copy still under way counts as owed.
    QStringList lines;
    for (const PendingCopy& c : ReadPendingCopies(record)) {
        lines << CollectPendingLine(c.request.trialPath, c.since, c.reason);
        m_told << c.request.trialPath;
        std::erase_if(m_due, [&](const auto& d) { return d.first == c.request.trialPath; });
    }
    if (!lines.isEmpty())
        m_message(CollectPendingText(m_collector->folder(), lines));
}

void JournalCollection::ended(const TrialJournal& journal) {
    if (!m_collector || journal.trialPath().isEmpty())
        return;
    useRecord();
    m_collector->collect({journal.trialPath(), journal.seriesPath(), journal.started(),
                          journal.runId().toString(QUuid::WithoutBraces)});
    m_collector->wait(m_times.subjectEnd);
}

void JournalCollection::endedWithoutCopy() {
    if (m_collector)
        m_collector->wait(std::chrono::milliseconds(0));
}

void JournalCollection::tell() {
    QStringList messages;
    std::erase_if(m_due, [&](const auto& d) {
        if (m_collector && m_collector->copying(d.first))
            return false;
        messages << d.second;
        return true;
    });
    if (!messages.isEmpty())
        m_message(messages.join(QStringLiteral("\n\n")));
}

void JournalCollection::closing() {
    if (!m_collector)
        return;
    useRecord();
    m_quiet = true;
    m_collector->retry();
    if (!m_collector->wait(m_times.closing))
        m_collector->keepOwed(CollectUnfinishedText());
}

void JournalCollection::failed(const QString& message, const QString& trialPath) {
    // Told once until it arrives; the record keeps its latest reason.
    if (m_told.contains(trialPath))
        return;
    m_told << trialPath;
    m_due.emplace_back(trialPath, message);
    if (!m_quiet && m_mayTell && m_mayTell())
        tell();
}

void JournalCollection::copied(const QString& trialPath) {
    m_told.removeAll(trialPath);
    std::erase_if(m_due, [&](const auto& d) { return d.first == trialPath; });
}
