#pragma once

#include "params/ExperimentParameters.h"
#include "trial/TrialRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// What the operator is told of a journal that is not written, and why.
QString JournalFailureMessage(const QString& why);

// Where the journals are kept: "perception" in the user's data folder
// ($XDG_DATA_HOME, ~/.local/share by default).
QString JournalFolder();
// A folder's entries on the disk, so a name made in it survives a power cut.
void SyncFolder(const QString& folder);
// Makes a folder and any missing parents, each readable by the user alone
// whatever the umask, and each synced in its parent; an error text when it
// cannot. Folders that were there keep their mode.
std::optional<QString>
MakePrivateFolder(const QString& path,
                  const std::function<void(const QString& parent)>& sync = SyncFolder);

// The record of every trial of an experiment, on the disk as it goes: the
// file <start>.csv gets one line per trial once its answer is confirmed, the
// file <start>_series.csv one line per series with its parameters. Both are
// created at the experiment's first trial, readable by the user alone, and
// never replace a file: a name that is taken gets a suffix (_2, _3, ...).
//
// A journal that cannot be written costs the experiment nothing. One line is
// reported, once per experiment; the lines that could not be written are kept
// and every later trial tries again, so a disk that was full and is freed, or
// a folder that could not be made and now can, gets them all, in order.
class TrialJournal {
public:
    using Report = std::function<void(const QString& line)>;
    // Without a report the line goes to the standard error output.
    explicit TrialJournal(Report report = {});
    ~TrialJournal();
    TrialJournal(const TrialJournal&) = delete;
    TrialJournal& operator=(const TrialJournal&) = delete;

    // Off: nothing is written, nothing reported; the start times are kept.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    // Another folder than JournalFolder() (tests, the benchmark).
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder.isEmpty() ? JournalFolder() : m_folder; }

    // A new experiment: its first trial starts new files. Lines of the last
    // one still missing are tried once more first.
    void NewExperiment();
    // A series of the current experiment starts with these parameters.
    void SeriesStarts(const ExperimentParameters& params);
    // What the series lines written from now on are labelled with.
    void setRunLabel(const RunLabel& label) { m_label = label; }
    // A trial of the current experiment is about to be shown, on the path
    // chosen for its series; at its first trial the files are made and the
    // run's id, at a series' first its parameters written.
    void TrialStarts(const QDateTime& now, ExposurePath path = ExposurePath::Timed,
                     RefreshRate refresh = {});
    // The answer is confirmed: its line is on the disk when this returns, or
    // kept for the next trial if the disk takes nothing now.
    void TrialAnswered(const TrialRecord& record);

    // Why the journal is not written, when lines of this experiment are not
    // on the disk, and something failed since this was last asked: asked at
    // the end of each subject or series, it tells of a failure once there.
    std::optional<QString> TakeFailureToReport();
    // Why the journal is not written, while lines of this experiment are not
    // on the disk (the results are shown with it); nothing once all are.
    std::optional<QString> Failure() const;

    // The first trial of the current or last experiment; invalid before any.
    QDateTime started() const { return m_started; }
    // The current or last experiment's id, made at its first trial; null before.
    QUuid runId() const { return m_runId; }
    // The trial file and the series file, empty while none is open.
    QString trialPath() const { return m_trials.path; }
    QString seriesPath() const { return m_series.path; }

private:
    struct File {
        int fd = -1;
        long long size = 0; // what is on the disk in whole lines
        QString path;
        QByteArray waiting; // lines not yet on the disk, in order
    };
    // Makes the files and writes their headers; why not, when it cannot.
    std::optional<QString> open();
    // Everything waiting written and on the disk, or reported.
    void flush();
    // The file's waiting lines appended and on the disk, or the file left as
    // it was; why not, when they are not.
    static std::optional<QString> append(File& file);
    void fail(const QString& why);
    bool behind() const;
    void close();

    Report m_report;
    bool m_enabled = true;
    QString m_folder;
    bool m_experimentBegun = false; // trials outside an experiment are not recorded
    bool m_experimentOpen = false;  // the current experiment has had its first trial
    QDateTime m_started;
    QUuid m_runId;
    RunLabel m_label = ThisRunLabel({});
    int m_seriesCount = 0;
    std::optional<SeriesRecord> m_pendingSeries;
    File m_trials;
    File m_series;
    bool m_reported = false; // the experiment's one line is out
    std::optional<QString> m_failure;
    bool m_failedSinceTaken = false;
};
