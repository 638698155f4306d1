#pragma once

#include "journal/JournalCollector.h"
#include "platform/MessageBox.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TrialJournal;

// The lab's collection folder as the experiment's flow sees it: the journal
// of each ended subject or series handed to the copier, and what the copier
// did told once, when the flow may tell it: at the end of the subject or
// series in which it failed, or at once where the flow is outside one (a copy
// past its bound later on), never inside a subject, and never once a later
// try has brought the copy. The copies still owed are kept in the journal
// folder's record and tried again at every end, at the window's closing and
// at the program's next start.
class JournalCollection : public QObject {
    Q_OBJECT
public:
    // No folder, no copier: every call does nothing. `journalFolder` is
    // where the record of copies still owed is kept; `mayTell` says whether
    // the flow is outside a subject or series now.
    JournalCollection(const QString& folder, CollectTimes times,
                      std::function<QString()> journalFolder, MessageBox::Handler message,
                      std::function<bool()> mayTell, QObject* parent = nullptr);

    // The program's start: the copies owed from before are tried again, and
    // those still owed after the end of a subject's wait told in one message.
    void started();
    // A subject or series has ended: its journal's files are handed over,
    // with what is owed, and their copy waited for a short while; a failure
    // is then due.
    void ended(const TrialJournal& journal);
    // An end without a copy of its own: what the copies did so far is taken in.
    void endedWithoutCopy();
    // Tells what is due, once; a journal whose copy is under way again waits
    // for that copy's outcome.
    void tell();
    // The window closes: what is owed is tried again and waited for a while;
    // what has not arrived then stays in the record for the next start.
    void closing();

    // The copier; none where no folder is set.
    JournalCollector* collector() const { return m_collector; }

private:
    void failed(const QString& message, const QString& trialPath);
    void copied(const QString& trialPath);
    void useRecord();

    CollectTimes m_times;
    std::function<QString()> m_journalFolder;
    MessageBox::Handler m_message;
    std::function<bool()> m_mayTell;
    JournalCollector* m_collector = nullptr;
    QStringList m_told;                             // told, and not arrived since
    std::vector<std::pair<QString, QString>> m_due; // journal, message
    bool m_quiet = false;                           // starting or closing
};
