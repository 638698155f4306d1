#pragma once

#include "adaptive/AdaptiveCount.h"
#include "flow/FlowRules.h"
#include "flow/FlowState.h"
#include "flow/WorkAreaPicture.h"
#include "journal/JournalCollector.h"
#include "journal/JournalMerge.h"
#include "platform/MessageBox.h"
#include "results/TrialJournal.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class Exposure;
class JournalCollection;
class JournalCollector;
class TTimer;

// How an experiment controller is set up; tests and the timing check give
// their own.
struct ExperimentOptions {
    // Which way exposures go: the program's own choice unless forced.
    ExposurePathRequest path = ExposurePathRequest::Automatic;
    // Whether experiments keep a trial journal on the disk.
    bool journal = true;
    // Runs inside every exposure, just after its onset, where a fault thrown
    // must leave nothing of the exposure behind (tests).
    std::function<void()> faultInExposure;
    // The lab's collection folder (see CollectionFolder()), where each
    // experiment's journal is copied after each subject or series; none when
    // empty.
    QString collectFolder;
    CollectTimes collectTimes;
    // Whether an exposure runs the presenting thread raised (the exposure
    // benchmark compares both).
    bool raisePriority = true;
    // The order of the exposure steps experiments start with.
    ExposureMethod method = ExposureMethod::Ascending;
    // The adaptive method's trials per series (subject).
    int adaptiveTrials = kDefaultAdaptiveTrials;
};

// Runs the experiment: it holds the experiment's state, its journal, the
// exposure timer and the exposure on screen; it hears what the panels report,
// and it alone tells them what to show (through the state table, FlowState).
class ExperimentController : public QObject {
    Q_OBJECT
public:
    // `message` is the modal box for whatever the flow tells the operator.
    ExperimentController(Panels panels, MessageBox::Handler message,
                         ExperimentOptions options = {});
    ~ExperimentController() override;

    ExperimentState& state() { return m_state; }
    const ExperimentState& state() const { return m_state; }
    TrialJournal& journal() { return m_journal; }
    const TrialJournal& journal() const { return m_journal; }
    TTimer& timer() { return *m_timer; }

    // Set-up that may change between experiments: it counts from the next
    // series (the journal, the path) or the next exposure (the fault).
    void setExposurePathRequest(ExposurePathRequest request) { m_options.path = request; }
    void setJournalEnabled(bool enabled) { m_options.journal = enabled; }
    void setFaultInExposure(std::function<void()> fault) {
        m_options.faultInExposure = std::move(fault);
    }
    void setRaisePriority(bool raise) { m_options.raisePriority = raise; }
    // The order of the exposure steps of the experiments to come: taken at
    // "Далее" of a new experiment's parameters and kept by its every series.
    void setExposureMethod(ExposureMethod method) { m_method = method; }
    ExposureMethod exposureMethod() const { return m_method; }
    // The adaptive method's series length for the experiments to come, taken
    // likewise; a length outside kMinAdaptiveTrials..kMaxAdaptiveTrials is
    // held within it.
    void setAdaptiveTrials(int trials);
    int adaptiveTrials() const { return m_adaptiveTrials; }

    // What the panels report, each run as one handler: a conversion left
    // unguarded is told as the old run-time did, and the handler ends there.
    void created(); // the window's creation: the preview, the reminder
    // The reminder itself.
    static QString reminderText();
    void formChosen();         // "Далее" of the form choice
    void formLeft();           // "Назад" of the parameters
    void parametersAccepted(); // "Далее" of the parameters
    void previewChanged();     // the symbol size typed, a colour chosen
    void paintRequested();     // the work area asked to paint again
    void trialAsked();         // "Да" to "Провести опыт ?"
    void trialsRefused();      // "Нет" to it
    void exposureDue();        // the exposure's timer
    void answered(const QString& text, bool byKey);
    void anotherSubject();
    void noOtherSubject();
    void graphAsked();
    void graphRefused();
    void graphSeen();
    void pairChosen(const QString& first, const QString& second);
    // The window closes: nothing of a pending exposure runs after it.
    void windowClosing();

    // The flow's routines.
    void EnterState(FlowState state);
    void StartExperiment();
    void FinishSeries();
    void ChooseExposurePath();
    // The work area as the state has it: the results, or the preview.
    void DrawWorkArea();
    // The graph of two subjects; both 101 for the default view of the results.
    void ShowGraph(std::uint8_t first, std::uint8_t second);
    // Whether the work area belongs to results, in which case it has drawn
    // what they show (or, while a group experiment is still running, left
    // the trial's drawing alone).
    bool ShowResultsInstead();
    bool ExposureRunning() const { return m_exposure != nullptr; }

    // Shows the results of an experiment (its state with its parameters)
    // without running one: the table and "Показать график ?", as at the end;
    // `started` names the files its results are saved to, `runId` (the
    // journal's run id) seeds their fits, `series` holds each series'
    // parameters (an individual experiment's two may differ in their symbols).
    void ShowResults(const ExperimentState& results, const QDateTime& started = {},
                     const QString& runId = {}, const QList<ExperimentParameters>& series = {});
    // The results on show: made once when they come on show (an experiment's
    // end, journals opened), read by every view of them; none before.
    ShownResultsPtr shown() const { return m_shown; }
    // The state of the results on show (the table's and the graph's shares);
    // the flow's own where none are.
    const ExperimentState& shownState() const { return m_shown ? m_shown->state : m_state; }
    // When the experiment whose results are on show began; before any, this
    // window's journal's start.
    QDateTime started() const;
    // The run id of the results on show; before any, this window's
    // experiment's (made at its first trial); empty before either.
    QString runId() const;
    // What goes over the graph of curves.
    void setGraphOverlay(GraphOverlay overlay);

    // Whether trial journals may be opened now: no experiment is under way
    // (the form choice, the parameters of a new experiment, or results on
    // show). Anywhere else an open asked for does nothing.
    bool JournalsMayOpen() const;
    // Reads trial journals (one, or several of a group to merge) and shows
    // their results as their experiment did: the table with the files in its
    // tooltip, what the reading has to say, the comparison of two series,
    // then "Показать график ?". A journal that cannot be read, or journals
    // that cannot be merged, are told in one message box and what was on
    // screen stays. Nothing is written. True when results are shown.
    bool OpenJournals(const QStringList& paths);
    // The journal files a save must not replace: both files of each journal
    // whose results are on show, and of this window's own.
    QStringList protectedFiles() const;
    // The collection folder's copier; none where no folder is set.
    JournalCollector* collector() const;

signals:
    // An exposure has ended and its record is kept.
    void exposureEnded();
    // New results are on show (see shown()).
    void resultsShown();
    // Other results are on show, or none (a new experiment began).
    void shownChanged();
    // Another pair of a group's subjects is on the graph (state().CompareFirst
    // and CompareSecond).
    void pairShown();

private:
    void run(const std::function<void()>& handler);
    void score(const QString& answer, bool announce);
    void showResults(bool ranHere, ShownResultsPtr shown);
    // This window's experiment as it stands, as results.
    ShownResultsPtr experimentResults() const;
    void returnToParameters(SeriesEnding ending);
    // A subject or series begins at the first of its steps.
    void startSteps();

    Panels m_panels;
    MessageBox::Handler m_message;
    ExperimentOptions m_options;
    ExperimentState m_state;
    // Every trial on the disk as the experiment goes.
    TrialJournal m_journal;
    TTimer* m_timer;
    // The exposure on screen, from onset to blank; none between trials.
    std::unique_ptr<Exposure> m_exposure;
    WorkAreaPicture m_picture;
    // The lab's collection folder, and its failures until they may be told.
    JournalCollection* m_collection = nullptr;
    // The results on show; none before the first.
    ShownResultsPtr m_shown;
    // This window's experiment: each series as it started, and its trials.
    std::vector<SeriesRecord> m_series;
    std::vector<TrialRecord> m_trials;
    ExposureMethod m_method = ExposureMethod::Ascending;
    int m_adaptiveTrials = kDefaultAdaptiveTrials;
    // The engine of the adaptive series (subject) under way.
    AdaptiveSeries m_adaptive;
    // A random order waits for the run id its first trial makes.
    bool m_orderOwed = false;
};
