#pragma once

#include "platform/MessageBox.h"

#include <QObject>
#include <QString>

#include <functional>

class JournalCollector;
class TrialJournal;

// The lab's collection folder as the experiment's flow sees it: the journal
// of each ended subject or series handed to the copier, and a copy's failure
// kept until the flow may tell it: at the end of a subject or series, or with
// the results, never inside a subject; between experiments at once.
class JournalCollection : public QObject {
    Q_OBJECT
public:
    // No folder, no copier: every call does nothing.
    JournalCollection(const QString& folder, MessageBox::Handler message,
                      std::function<bool()> betweenExperiments, QObject* parent = nullptr);

    // A subject or series has ended: a failure from before is due to be told
    // now, and its journal's files are handed over (whatever they do is told
    // at the next end).
    void ended(const TrialJournal& journal);
    // An end without a copy of its own: a failure since the last end is due,
    // unless one is due already.
    void endedWithoutCopy();
    // Tells what is due, once.
    void tell();

    // The copier; none where no folder is set.
    JournalCollector* collector() const { return m_collector; }

private:
    void failed(const QString& message);

    MessageBox::Handler m_message;
    std::function<bool()> m_betweenExperiments;
    JournalCollector* m_collector = nullptr;
    QString m_failure;
    QString m_due;
};
