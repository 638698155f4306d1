#include "flow/ExperimentController.h"

#include "flow/JournalCollection.h"
#include "journal/JournalMerge.h"
#include "params/ParameterRules.h"
#include "params/Preview.h"
#include "params/Validation.h"
#include "platform/Conversions.h"
#include "platform/Timer.h"
#include "present/PicturePresenter.h"
#include "results/Journal.h"
#include "results/ResultsGraph.h"
#include "trial/Exposure.h"
#include "trial/ExposureOrder.h"
#include "trial/Presentation.h"
#include "trial/Scoring.h"
#include "trial/Stimulus.h"

#include <QUuid>

#include <algorithm>
#include <utility>

ExperimentController::ExperimentController(Panels panels, MessageBox::Handler message,
                                           ExperimentOptions options)
    : m_panels(panels), m_message(std::move(message)), m_options(std::move(options)),
      m_timer(new TTimer(this)),
      m_picture(m_panels, m_state, m_message, [this] { return m_shown.get(); }) {
    m_method = m_options.method;
    setAdaptiveTrials(m_options.adaptiveTrials);
    m_timer->setObjectName(QStringLiteral("tmExp"));
    m_timer->setInterval(kTimerTickMs);
    m_timer->OnTimer = [this] { exposureDue(); };
    m_collection = new JournalCollection(
        m_options.collectFolder, m_options.collectTimes, [this] { return m_journal.folder(); },
        m_message,
        // Outside a subject or series.
        [this] {
            const FlowState flow = m_state.Flow;
            return flow != FlowState::Ready && flow != FlowState::Exposure &&
                   flow != FlowState::Answer;
        },
        this);
    EnterState(FlowState::FormChoice);
}

// Defined here because the header only declares Exposure, and destroying the unique_ptr to it
// needs the complete type.
ExperimentController::~ExperimentController() = default;

void ExperimentController::setAdaptiveTrials(int trials) {
    m_adaptiveTrials = std::clamp(trials, kMinAdaptiveTrials, kMaxAdaptiveTrials);
}

// Only EConvertError is caught; any other exception passes through. What the handler changed
// before the throw stays changed. It runs before run() returns, so lambdas may capture the
// caller's locals by reference.
void ExperimentController::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EConvertError& error) {
        m_message(error.message());
    }
}

// The :: is needed, since this member hides the free function of the same name from an unqualified
// call.
void ExperimentController::EnterState(FlowState state) {
    ::EnterState(m_panels, m_state, state);
}

// The left column.

QString ExperimentController::reminderText() {
    return tr("Перед проведением лабораторной работы ознакомтесь с методическими указаниями");
}

void ExperimentController::created() {
    run([this] {
        DrawWorkArea();
        m_message(reminderText());
        // Copies owed to the collection folder from an earlier run.
        m_collection->started();
    });
}

void ExperimentController::formChosen() {
    run([this] { EnterState(FlowState::Parameters); });
}

void ExperimentController::formLeft() {
    run([this] { EnterState(FlowState::FormChoice); });
}

void ExperimentController::parametersAccepted() {
    run([this] {
        const WorkAreaView& work = m_panels.work;
        const ParameterReading reading = ReadTypedParameters(
            m_panels.parameters.typed(m_panels.form.form(), work.width(), work.height()));
        if (!reading.params) {
            m_message(reading.refusal);
            return;
        }
        m_state.Params = *reading.params;
        // The first series' method and length hold for the whole experiment.
        const bool first = StartsNewExperiment(m_state.SubjectNo) || m_series.empty();
        m_state.Params.method = first ? m_method : m_series.front().params.method;
        m_state.Params.adaptiveTrials =
            first ? m_adaptiveTrials : m_series.front().params.adaptiveTrials;
        // The parameters are locked by the state the series starts in.
        m_panels.work.draw(DrawBlackArea);
        StartExperiment();
    });
}

void ExperimentController::StartExperiment() {
    ExperimentState& s = m_state;
    s.SeriesEnd = 1;
    const bool newExperiment = StartsNewExperiment(s.SubjectNo);
    if (newExperiment) {
        m_series.clear();
        m_trials.clear();
        if (m_shown) {
            m_shown.reset();
            emit shownChanged();
        }
    }
    if (newExperiment)
        for (auto& row : s.ResultMatrix)
            for (int step = 1; step <= kMaxExposureStep; ++step)
                row[step] = 0.0;
    BuildWindowRects(s, m_panels.work.width(), m_panels.work.height());
    JournalSeriesStarts(m_journal, s, newExperiment, m_options.journal);
    startSteps();
    ChooseExposurePath();
    SeriesRecord series;
    series.series = int(m_series.size()) + 1;
    series.started = QDateTime::currentDateTime();
    series.params = s.Params;
    series.path = s.Path;
    series.refresh = s.FrameRate;
    m_series.push_back(std::move(series));
    EnterState(FlowState::Ready);
}

void ExperimentController::ChooseExposurePath() {
    ::ChooseExposurePath(m_panels.work.presenter(), m_state, m_options.path);
}

// The work area.

void ExperimentController::previewChanged() {
    run([this] { DrawWorkArea(); });
}

void ExperimentController::paintRequested() {
    run([this] {
        // During an exposure the box holds the stimulus, and a repaint shows it.
        if (ExposureRunning())
            return;
        DrawWorkArea();
    });
}

void ExperimentController::DrawWorkArea() {
    m_picture.draw();
}

bool ExperimentController::ShowResultsInstead() {
    return m_picture.showResultsInstead();
}

void ExperimentController::ShowGraph(std::uint8_t first, std::uint8_t second) {
    m_picture.showGraph(first, second);
}

// A trial.

void ExperimentController::trialAsked() {
    run([this] {
        ExperimentState& s = m_state;
        GenerateStimulus(s);
        const auto k =
            static_cast<int>(NextRandom(s, static_cast<std::uint16_t>(s.WindowCount))) + 1;
        s.WindowNo = static_cast<std::int16_t>(k);
        // Files are made before the exposure, never during it.
        JournalTrialStarts(m_journal, s);
        if (std::exchange(m_orderOwed, false)) {
            s.Steps = SeriesSteps(s.Params, m_journal.runId(), s.SubjectNo + 1);
            StartSteps(s, s.Steps);
        }
        // Until its blank is on screen, the exposure has the thread's priority
        // raised; it is the controller's only once it has started.
        TPaintBox& box = m_panels.work.box();
        auto exposure = std::make_unique<Exposure>(
            m_panels.work.presenter(), *m_timer, s,
            ExposureSeams{m_options.faultInExposure, m_options.raisePriority});
        DrawStimulus(box, s, s.WindowRects[static_cast<std::size_t>(k)]);
        exposure->Started();
        EnterState(FlowState::Exposure);
        m_timer->setInterval(ExposureInterval(s.ExposureStep));
        m_timer->setEnabled(true);
        m_exposure = std::move(exposure);
    });
}

void ExperimentController::exposureDue() {
    run([this] {
        // Stopped before anything else, so that no further tick can come for an exposure already
        // ended.
        m_timer->setEnabled(false);
        // Whatever happens from here, the exposure ends with this event. A
        // timer driven on its own, with no trial started, still blanks as one would.
        std::unique_ptr<Exposure> exposure = std::move(m_exposure);
        if (!exposure)
            exposure = std::make_unique<Exposure>(m_panels.work.presenter(), *m_timer, m_state,
                                                  ExposureSeams{{}, m_options.raisePriority});
        m_state.Exposures.push_back(exposure->End());
        // The exposure is destroyed before the answer state is entered. m_exposure is already
        // empty since the move, so a repaint from here on is drawn by paintRequested() rather than
        // skipped.
        exposure.reset();
        EnterState(FlowState::Answer);
    });
    // Outside run(), so it is sent even when the handler broke off with a conversion error; an
    // exception from a listener is not turned into a message here.
    emit exposureEnded();
}

void ExperimentController::answered(const QString& text, bool byKey) {
    // Only the key path announces the end of a subject.
    run([this, &text, byKey] { score(text, byKey); });
}

void ExperimentController::score(const QString& answer, bool announce) {
    ExperimentState& s = m_state;
    const ExperimentParameters& p = s.Params;
    const bool right = AnswerIsRight(answer, s.Stimulus);
    // On the disk before the verdict is on the screen.
    m_trials.push_back(JournalAnswer(m_journal, s, answer, right));
    // The adaptive method chooses the next step here, the answer on the disk
    // and no exposure on screen.
    const AnswerOutcome outcome = p.method == ExposureMethod::Adaptive
                                      ? m_adaptive.Count(s, right, p)
                                      : CountAnswer(s, right, p, s.Steps);
    m_panels.work.draw(
        [&p, right](TCanvas& canvas, int w, int h) { WriteVerdict(canvas, w, h, p, right); });
    m_panels.strip.clearAnswer();

    if (outcome == AnswerOutcome::NextTrial) {
        EnterState(FlowState::Ready);
        return;
    }
    ReportMissedFrames(s);
    // What failed before this end is told at it; what this copy does, at the next.
    m_collection->ended(m_journal);
    if (p.groupForm() && s.SubjectNo < kMaxSubjects) {
        if (announce)
            m_message(tr("Испытание человека завершено."));
        TellJournalFailure(m_journal, m_message);
        m_collection->tell();
        EnterState(FlowState::AnotherSubject);
        return;
    }
    FinishSeries();
}

void ExperimentController::windowClosing() {
    // Nothing runs after the window has gone: a pending exposure is dropped.
    m_timer->setEnabled(false);
    m_exposure.reset();
    m_collection->closing();
}

// The end of a series and the results.

void ExperimentController::FinishSeries() {
    const SeriesEnding ending =
        SeriesEndingFor(m_state.Params.groupForm(), m_state.SubjectNo, m_state.SeriesEnd);
    if (ending == SeriesEnding::ShowResults)
        showResults(true, experimentResults());
    else
        returnToParameters(ending);
}

ShownResultsPtr ExperimentController::experimentResults() const {
    const QUuid id = m_journal.runId();
    ExperimentRun run{m_journal.started(),
                      id.isNull() ? QString() : id.toString(QUuid::WithoutBraces), m_series,
                      m_trials};
    return ShownFromExperiment(m_state, run);
}

void ExperimentController::showResults(bool ranHere, ShownResultsPtr shown) {
    m_shown = std::move(shown);
    m_panels.results.showFiles(m_shown->files);
    if (ranHere)
        // A copy that failed since the last subject's end is told with the results.
        m_collection->endedWithoutCopy();
    m_panels.results.fillTable(m_shown->state);
    EnterState(FlowState::ResultsQuestion);
    emit shownChanged();
    emit resultsShown();
    if (!m_shown->notes.isEmpty())
        m_message(m_shown->notes.join(QLatin1Char('\n')));
    if (m_shown->comparison())
        m_panels.results.tellComparison(m_shown->state);
    // Results read from elsewhere owe nothing to this window's journal.
    if (ranHere) {
        TellJournalFailureWithResults(m_journal, m_message);
        m_collection->tell();
    }
}

// Results from elsewhere take the flow's state as an experiment's end would.
static void takeResults(ExperimentState& state, const ExperimentState& results) {
    // The stimuli go on from where they were: the generator is never seeded.
    const std::uint32_t random = state.RandomState;
    state = results;
    state.RandomState = random;
}

void ExperimentController::ShowResults(const ExperimentState& results, const QDateTime& started,
                                       const QString& runId,
                                       const QList<ExperimentParameters>& series) {
    run([&] {
        m_exposure.reset();
        m_timer->setEnabled(false);
        ExperimentRun given{started, runId, {}, {}};
        for (const ExperimentParameters& p : series) {
            SeriesRecord record;
            record.series = int(given.series.size()) + 1;
            record.params = p;
            given.series.push_back(std::move(record));
        }
        takeResults(m_state, results);
        showResults(false, ShownFromExperiment(results, given));
    });
}

bool ExperimentController::JournalsMayOpen() const {
    return ::JournalsMayOpen(m_state.Flow, m_state.SubjectNo, ExposureRunning());
}

bool ExperimentController::OpenJournals(const QStringList& paths) {
    if (!JournalsMayOpen())
        return false;
    const OpenedJournals opened = ::OpenJournals(paths);
    if (!opened.results) {
        m_message(opened.error);
        return false;
    }
    run([&] {
        m_exposure.reset();
        m_timer->setEnabled(false);
        ShownResultsPtr shown = ShownFromJournals(opened);
        takeResults(m_state, shown->state);
        // The parameters on show are those of what is shown: a new
        // experiment starts from them, as after one of the operator's own.
        m_panels.form.setForm(shown->series.front().form);
        m_panels.parameters.showParameters(shown->series.front());
        showResults(false, std::move(shown));
    });
    return true;
}

JournalCollector* ExperimentController::collector() const {
    return m_collection->collector();
}

QDateTime ExperimentController::started() const {
    return m_shown ? m_shown->started : m_journal.started();
}

QString ExperimentController::runId() const {
    if (m_shown)
        return m_shown->runId;
    const QUuid id = m_journal.runId();
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

QStringList ExperimentController::protectedFiles() const {
    QStringList files;
    QStringList trials = m_shown ? m_shown->files : QStringList();
    trials << m_journal.trialPath();
    for (const QString& trial : trials) {
        if (trial.isEmpty())
            continue;
        const JournalPaths both = JournalPathsOf(trial);
        files << both.trials << both.series;
    }
    return files;
}

void ExperimentController::setGraphOverlay(GraphOverlay overlay) {
    m_picture.setGraphOverlay(std::move(overlay));
}

void ExperimentController::returnToParameters(SeriesEnding ending) {
    if (ending == SeriesEnding::SecondSeries) {
        EnterState(FlowState::SecondSeriesParameters);
        m_message(tr("Первая серия завершена."));
        TellJournalFailure(m_journal, m_message);
        m_collection->tell();
    } else {
        EnterState(FlowState::Parameters);
        m_state.SubjectNo = 0;
        // A copy that failed while the results were on show: told as they end.
        m_collection->endedWithoutCopy();
        m_collection->tell();
    }
    DrawWorkArea();
}

void ExperimentController::startSteps() {
    ExperimentState& s = m_state;
    const QUuid runId = m_journal.runId();
    if (s.Params.method == ExposureMethod::Adaptive) {
        m_adaptive.Start(s, s.Params);
        m_orderOwed = false;
        return;
    }
    s.Steps = SeriesSteps(s.Params, runId, s.SubjectNo + 1);
    StartSteps(s, s.Steps);
    // The first trial of an experiment makes its run id.
    m_orderOwed = s.Params.method == ExposureMethod::Random && runId.isNull();
}

void ExperimentController::trialsRefused() {
    run([this] {
        m_state.SeriesEnd = 2;
        FinishSeries();
    });
}

void ExperimentController::anotherSubject() {
    run([this] {
        EnterState(FlowState::Ready);
        startSteps();
        ChooseExposurePath();
    });
}

void ExperimentController::noOtherSubject() {
    run([this] { FinishSeries(); });
}

void ExperimentController::graphAsked() {
    // Uncovering the paint box makes the window system repaint it, and the
    // repaint draws the graph.
    run([this] { EnterState(m_state.SubjectNo > 2 ? FlowState::PairChoice : FlowState::Graph); });
}

void ExperimentController::graphRefused() {
    run([this] {
        // Cleared first because the ending is chosen from it; unchanged values would lead back to
        // the results just left.
        m_state.SubjectNo = 0;
        FinishSeries();
    });
}

void ExperimentController::graphSeen() {
    run([this] {
        // With 3 subjects or more there are several pairs to look at, so SubjectNo is kept and the
        // question comes back; with 2 the single graph ends the showing.
        if (m_state.SubjectNo > 2) {
            EnterState(FlowState::GraphResultsQuestion);
            return;
        }
        m_state.SubjectNo = 0;
        FinishSeries();
    });
}

void ExperimentController::pairChosen(const QString& firstText, const QString& secondText) {
    run([&] {
        const std::optional<std::int32_t> first = SubjectNumber(firstText, m_state.SubjectNo);
        const std::optional<std::int32_t> second = SubjectNumber(secondText, m_state.SubjectNo);
        if (!first || !second) {
            m_message(tr("Некорректные номера испытуемых."));
            return;
        }
        m_state.CompareFirst = std::uint8_t(*first);
        m_state.CompareSecond = std::uint8_t(*second);
        EnterState(FlowState::Graph);
        ShowGraph(m_state.CompareFirst, m_state.CompareSecond);
        emit pairShown();
    });
}
