#include "flow/JournalCollection.h"

#include "journal/JournalCollector.h"
#include "results/TrialJournal.h"

#include <QUuid>

#include <utility>

JournalCollection::JournalCollection(const QString& folder, MessageBox::Handler message,
                                     std::function<bool()> betweenExperiments, QObject* parent)
    : QObject(parent), m_message(std::move(message)),
      m_betweenExperiments(std::move(betweenExperiments)) {
    if (folder.isEmpty())
        return;
    m_collector = new JournalCollector(folder, {}, this);
    connect(m_collector, &JournalCollector::failed, this, &JournalCollection::failed);
    connect(m_collector, &JournalCollector::copied, this, [this] { m_failure.clear(); });
}

void JournalCollection::ended(const TrialJournal& journal) {
    m_due = std::exchange(m_failure, QString());
    if (!m_collector || journal.trialPath().isEmpty())
        return;
    m_collector->collect({journal.trialPath(), journal.seriesPath(), journal.started(),
                          journal.runId().toString(QUuid::WithoutBraces)});
}

void JournalCollection::endedWithoutCopy() {
    if (m_due.isEmpty())
        m_due = std::exchange(m_failure, QString());
}

void JournalCollection::tell() {
    if (!m_due.isEmpty())
        m_message(std::exchange(m_due, QString()));
}

void JournalCollection::failed(const QString& message) {
    m_failure = message;
    // Between experiments there is no end of a subject to wait for.
    if (m_betweenExperiments && m_betweenExperiments())
        m_message(std::exchange(m_failure, QString()));
}
