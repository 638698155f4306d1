#pragma once

#include "params/ExperimentParameters.h"
#include "trial/TrialRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Where the journals are kept: "perception" in the user's data folder
// ($XDG_DATA_HOME, ~/.local/share by default).
QString JournalFolder();
// Makes a folder and any missing parents, each readable by the user alone;
// an error text when it cannot.
std::optional<QString> MakePrivateFolder(const QString& path);

// The record of every trial of an experiment, on the disk as it goes: the
// file <start>.csv gets one line per trial once its answer is confirmed, the
// file <start>_series.csv one line per series with its parameters. Both are
// created at the experiment's first trial, readable by the user alone, and
// never replace a file: a name that is taken gets a suffix (_2, _3, ...).
//
// A journal that cannot be written costs the experiment nothing: one line
// is reported, once per experiment, and the experiment goes on without it.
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

    // A new experiment: its first trial starts new files.
    void NewExperiment();
    // A series of the current experiment starts with these parameters.
    void SeriesStarts(const ExperimentParameters& params);
    // A trial of the current experiment is about to be shown; at its first
    // trial the files are made, at a series' first its parameters written.
    void TrialStarts(const QDateTime& now);
    // The answer is confirmed: its line is on the disk when this returns.
    void TrialAnswered(const TrialRecord& record);

    // The first trial of the current or last experiment; invalid before any.
    QDateTime started() const { return m_started; }
    // The trial file and the series file, empty while none is open.
    QString trialPath() const { return m_trials.path; }
    QString seriesPath() const { return m_series.path; }

private:
    struct File {
        int fd = -1;
        long long size = 0; // what is on the disk in whole lines
        QString path;
    };
    bool open(const QDateTime& now);
    // One line appended and on the disk, or the file left as it was.
    bool append(File& file, const QByteArray& line);
    void fail(const QString& why);
    void close();

    Report m_report;
    bool m_enabled = true;
    QString m_folder;
    bool m_experimentBegun = false; // trials outside an experiment are not recorded
    bool m_experimentOpen = false;  // the current experiment has had its first trial
    QDateTime m_started;
    int m_seriesCount = 0;
    std::optional<SeriesRecord> m_pendingSeries;
    File m_trials;
    File m_series;
};
