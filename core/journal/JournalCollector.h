#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// A lab's collection folder: a folder (a network share mounted on every PC)
// where each experiment's journal is gathered. An administrator names it in
// the system-wide settings, /etc/xdg/perception/perception.conf (in the first
// of $XDG_CONFIG_DIRS where that is set):
//
//   [journal]
//   collect=/mnt/lab/journals
//
// Empty when none is set.
QString CollectionFolder();

// How long the collection waits: a copy's bound (past it a copy counts as
// failed and its worker is left behind), the end of a subject's wait for its
// copy, and closing's wait for the copies still owed. Tests shorten them.
struct CollectTimes {
    std::chrono::milliseconds copy{30000};
    std::chrono::milliseconds subjectEnd{1000};
    std::chrono::milliseconds closing{3000};
};

// What is copied: an experiment's two journal files.
struct CollectRequest {
    QString trialPath;
    QString seriesPath;
    QDateTime started; // the experiment's first trial
    QString runId;
};

// The two names in the collection folder: the start time and the run id
// (host names repeat on cloned lab PCs), <stem>_<run id>.csv and
// <stem>_<run id>_series.csv; the trial file's own name where there is no
// run id.
struct CollectedNames {
    QString trials;
    QString series;
};
CollectedNames CollectedNamesOf(const CollectRequest& request);

// Copies journals into the collection folder on a thread of its own, one
// copy at a time: collect() returns at once, whatever the folder does. Each
// file arrives whole: written under a temporary name, then renamed over the
// last copy of the same experiment, mode 0640 (the share's group may read
// it), and holding whole lines only. A copy the share holds already, or a
// later one of the same journal (journals only grow), is left as it is. The
// folder is never made: an absent share is a failure.
//
// Each copy has its bound (CollectTimes::copy): past it the copy counts as
// failed, its worker is left to the system (a hung share may never answer)
// and the next copy gets a worker of its own. Neither the collector's end nor
// the program's waits for a worker left behind, and what it would still
// write is dropped.
//
// A copy that fails stays owed and is tried again at the next collect() or
// retry(), before the new request; with a record set (PendingCopies.h) it is
// kept there too, and the record's copies are owed as well.
class JournalCollector : public QObject {
    Q_OBJECT
public:
    explicit JournalCollector(const QString& folder, CollectTimes times = {},
                              QObject* parent = nullptr);
    ~JournalCollector() override;

    QString folder() const;
    CollectTimes times() const;
    // Where the copies still owed are kept; none when empty.
    void setRecord(const QString& record);
    // Asks for the experiment's files to be copied, and for what is owed to
    // be tried again; a request for the same experiment as one waiting
    // replaces it.
    void collect(const CollectRequest& request);
    // What is owed, the record's copies among it, tried again.
    void retry();
    // A copy is under way or waiting.
    bool busy() const;
    // A copy of this journal (its trial file) is under way or waiting.
    bool copying(const QString& trialPath) const;
    // Waits until no copy is under way or waiting, for at most `most`; false
    // when the time ran out. What the copies did meanwhile is signalled
    // before it returns.
    bool wait(std::chrono::milliseconds most);
    // The copies still owed go into the record, with `reason` where it holds
    // none of theirs yet (the program ends before they arrived).
    void keepOwed(const QString& reason);
    // Why the last copy failed; empty when it arrived, or none was tried.
    QString failure() const;

    // What the collector and a copy in flight share; a copy outlives the
    // collector that asked for it.
    struct Shared;

signals:
    // In the collector's thread, after each copy: where the trial file
    // arrived, or why it did not, with the journal's own trial file.
    void copied(const QString& trialCopy, const QString& trialPath);
    void failed(const QString& message, const QString& trialPath);

private slots:
    // Signals what the copies did since the last time.
    void deliver();

private:
    void start();

    std::shared_ptr<Shared> m_shared;
};
