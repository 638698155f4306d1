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
// copy at a time: collect() returns at once, whatever the folder does, and
// neither the collector's end nor the program's waits for a copy (one that
// hangs on a dead share is left to the system). Each file arrives whole:
// written under a temporary name, then renamed over the last copy of the same
// experiment, mode 0640 (the share's group may read it), and holding whole
// lines only. The folder is never made: an absent share is a failure.
//
// A copy that fails is kept and tried again at the next collect(), before the
// new request. failure() and failed() say why, in the operator's words.
class JournalCollector : public QObject {
    Q_OBJECT
public:
    explicit JournalCollector(const QString& folder, CollectTimes times = {},
                              QObject* parent = nullptr);
    ~JournalCollector() override;

    QString folder() const;
    // Asks for the experiment's files to be copied; a request for the same
    // experiment as one waiting replaces it.
    void collect(const CollectRequest& request);
    // A copy is under way or waiting.
    bool busy() const;
    // Why the last copy failed; empty when it arrived, or none was tried.
    QString failure() const;

    // What the collector and a copy in flight share; a copy outlives the
    // collector that asked for it.
    struct Shared;

signals:
    // In the collector's thread, after each copy.
    void copied(const QString& trialCopy);
    void failed(const QString& message);

private:
    std::shared_ptr<Shared> m_shared;
};
