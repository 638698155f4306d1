#include "app/TfmForm.h"

#include "app/SaveGuard.h"
#include "params/ExposureMethod.h"
#include "params/FormPanel.h"
#include "params/ParametersPanel.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "report/ReportSave.h"
#include "results/JournalFiles.h"
#include "results/ResultsFit.h"
#include "results/ResultsPanel.h"
#include "trial/QuestionStrip.h"
#include "trial/WorkArea.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>

TfmForm::TfmForm(WindowOptions options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmForm"));
    setWindowTitle(tr("Эргономическое исследование восприятия  человеком зрительной информации."));
    setFont(WindowFont());
    resize(kClientWidth, kClientHeight);
    move(0, -3);
    // Every save the window offers refuses the files of the journals on show.
    const Seams seams =
        GuardingJournals(WithRealDialogs(std::move(options.seams), this, options.messageTitle),
                         [this] { return journalsOnShow(); });
    // Each panel puts its boxes onto the window as they come, so the window's
    // children keep the layout's order: later siblings lie above earlier ones.
    m_form = std::make_unique<FormPanel>(this);
    m_work = std::make_unique<WorkArea>(this);
    m_results = std::make_unique<ResultsPanel>(m_work->cover(), seams,
                                               [this] { return m_work->box().image(); });
    m_parameters = std::make_unique<ParametersPanel>(this, seams.colour);
    m_strip = std::make_unique<QuestionStrip>(this);
    m_controller = std::make_unique<ExperimentController>(
        Panels{*m_form, *m_parameters, *m_work, *m_results, *m_strip}, seams.message,
        std::move(options.experiment));
    m_seams = seams;
    m_chooseMethod = options.chooseMethod;
    m_results->setSource({[this]() -> const ExperimentState& { return m_controller->shownState(); },
                          [this] { return m_controller->started(); },
                          [this] { return m_controller->journal().folder(); },
                          [this]() -> const ExperimentState& { return m_controller->state(); },
                          [this] { return m_controller->shown().get(); }});
    addMenuActions();
    connectPanels();
    chainTabs();
}

TfmForm::~TfmForm() {
    // The controls go with the window; nothing of theirs reaches the panels then.
    m_work->box().OnPaint = nullptr;
    m_controller->setGraphOverlay({});
}

std::unique_ptr<TfmForm> TfmForm::Create(WindowOptions options) {
    auto form = std::make_unique<TfmForm>(std::move(options));
    form->FormCreate();
    return form;
}

void TfmForm::connectPanels() {
    ExperimentController* c = m_controller.get();
    connect(m_form.get(), &FormPanel::next, c, &ExperimentController::formChosen);
    connect(m_form.get(), &FormPanel::exit, this, &TfmForm::btClose1Click);
    connect(m_parameters.get(), &ParametersPanel::accepted, c,
            &ExperimentController::parametersAccepted);
    connect(m_parameters.get(), &ParametersPanel::back, c, &ExperimentController::formLeft);
    connect(m_parameters.get(), &ParametersPanel::previewChanged, c,
            &ExperimentController::previewChanged);
    connect(m_work.get(), &WorkArea::paintRequested, c, &ExperimentController::paintRequested);
    connect(m_strip.get(), &QuestionStrip::trialAsked, c, &ExperimentController::trialAsked);
    connect(m_strip.get(), &QuestionStrip::trialsRefused, c, &ExperimentController::trialsRefused);
    connect(m_strip.get(), &QuestionStrip::answered, c, &ExperimentController::answered);
    connect(m_strip.get(), &QuestionStrip::anotherSubject, c,
            &ExperimentController::anotherSubject);
    connect(m_strip.get(), &QuestionStrip::noOtherSubject, c,
            &ExperimentController::noOtherSubject);
    connect(m_strip.get(), &QuestionStrip::graphAsked, c, &ExperimentController::graphAsked);
    connect(m_strip.get(), &QuestionStrip::graphRefused, c, &ExperimentController::graphRefused);
    connect(m_strip.get(), &QuestionStrip::graphSeen, c, &ExperimentController::graphSeen);
    connect(m_strip.get(), &QuestionStrip::pairChosen, c, &ExperimentController::pairChosen);
    // The graph's context menu is the results'; the window's own entries
    // follow (addMenuActions).
    m_work->setMenu([this](QMenu& menu) {
        m_results->fillGraphMenu(menu);
        if (m_fillWorkMenu)
            m_fillWorkMenu(menu);
    });
}

// ---------------------------------------------------------------------------
// The entries after today's in the results' context menus, in their order:
// each feature adds its own here, after those before it.
void TfmForm::addMenuActions() {
    // Journals opened again: "Открыть записи…" in both menus, and Ctrl+O
    // anywhere in the window (it does nothing while an experiment is under
    // way); "Сохранить записи…" in the table's, for merged journals.
    auto* open = new QAction(tr("Открыть записи…"), this);
    open->setObjectName(QStringLiteral("actOpenJournals"));
    open->setShortcut(QKeySequence::Open);
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &TfmForm::chooseJournals);
    addAction(open);
    m_results->addTableAction(open);
    m_results->addGraphAction(open);
    auto* saveMerged = new QAction(tr("Сохранить записи…"), this);
    saveMerged->setObjectName(QStringLiteral("actSaveMergedJournal"));
    saveMerged->setVisible(false);
    connect(saveMerged, &QAction::triggered, this, &TfmForm::saveMergedJournal);
    m_results->addTableAction(saveMerged);
    connect(m_controller.get(), &ExperimentController::shownChanged, this, [this, saveMerged] {
        const ShownResultsPtr shown = m_controller->shown();
        saveMerged->setVisible(shown && shown->merged);
    });

    // The fitted curves' items.
    connectFit(m_seams);

    // "Сохранить отчёт…" in both menus: the journals on display, opened or
    // this experiment's own.
    const WindowReportSource report{[this] { return m_controller->shown(); },
                                    [this] {
                                        const ExperimentState& s = m_controller->state();
                                        return std::pair{s.CompareFirst, s.CompareSecond};
                                    }};
    QAction* saveReport = SaveReportAction(this, m_seams, report);
    m_results->addTableAction(saveReport);
    m_results->addGraphAction(saveReport);

    // "Метод" in the work area's menu before an experiment (the form choice,
    // a new experiment's parameters), unless the administrator fixed it: the
    // order of the exposure steps, kept by every series of the experiment.
    if (!m_chooseMethod)
        return;
    // Not a child of the window: its children are the layout's boxes alone.
    m_methodMenu = std::make_unique<QMenu>(tr("Метод"));
    QMenu* methods = m_methodMenu.get();
    methods->setObjectName(QStringLiteral("menuMethod"));
    auto* group = new QActionGroup(methods);
    group->setExclusive(true);
    const std::pair<ExposureMethod, QString> items[] = {
        {ExposureMethod::Ascending, QStringLiteral("actMethodAscending")},
        {ExposureMethod::Random, QStringLiteral("actMethodRandom")},
        {ExposureMethod::Adaptive, QStringLiteral("actMethodAdaptive")}};
    for (const auto& [method, name] : items) {
        auto* item = new QAction(MethodName(method), group);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setData(int(method));
        connect(item, &QAction::triggered, this,
                [this, method] { m_controller->setExposureMethod(method); });
        methods->addAction(item);
    }
    // The adaptive method's series length, fixed for the experiment as the
    // method is.
    methods->addSeparator();
    auto* length = new QAction(tr("Длина серии…"), methods);
    length->setObjectName(QStringLiteral("actAdaptiveTrials"));
    connect(length, &QAction::triggered, this, &TfmForm::chooseAdaptiveTrials);
    methods->addAction(length);
    m_fillWorkMenu = [this, methods, group](QMenu& menu) {
        const ExperimentState& s = m_controller->state();
        const bool before = (s.Flow == FlowState::FormChoice || s.Flow == FlowState::Parameters) &&
                            StartsNewExperiment(s.SubjectNo);
        if (!before || m_controller->ExposureRunning())
            return;
        for (QAction* item : group->actions())
            item->setChecked(item->data().toInt() == int(m_controller->exposureMethod()));
        menu.addMenu(methods);
    };
}

void TfmForm::chooseAdaptiveTrials() {
    const std::optional<int> typed =
        m_seams.number({tr("Длина серии"),
                        tr("Опытов в серии адаптивного метода (от %1 до %2):")
                            .arg(kMinAdaptiveTrials)
                            .arg(kMaxAdaptiveTrials),
                        m_controller->adaptiveTrials(), kMinAdaptiveTrials, kMaxAdaptiveTrials});
    if (!typed)
        return;
    if (const std::optional<int> trials = AdaptiveTrialsOf(QString::number(*typed)))
        m_controller->setAdaptiveTrials(*trials);
}

void TakeMethodSettings(WindowOptions& window, const MethodSettings& settings) {
    window.experiment.method = settings.method;
    window.experiment.adaptiveTrials = settings.adaptiveTrials;
    window.chooseMethod = settings.choose;
}

QStringList TfmForm::journalsOnShow() const {
    return m_controller->protectedFiles();
}

void TfmForm::openJournals(const QStringList& paths) {
    m_controller->OpenJournals(paths);
}

void TfmForm::chooseJournals() {
    if (!m_controller->JournalsMayOpen())
        return;
    const QStringList paths = ChooseJournals(m_seams, m_controller->journal().folder());
    if (!paths.isEmpty())
        m_controller->OpenJournals(paths);
}

void TfmForm::saveMergedJournal() {
    if (const ShownResultsPtr shown = m_controller->shown())
        SaveMergedJournal(m_seams, *shown);
}
// ---------------------------------------------------------------------------

// The fitted curves: "Аппроксимация…" in the table's context menu and
// "Показать аппроксимацию" in the graph's, each after today's items (and
// after "Открыть записи…", before "Сохранить отчёт…"); the curves are drawn
// into the graph's own picture, so a copy or a save holds them.
void TfmForm::connectFit(const Seams& seams) {
    ExperimentController* c = m_controller.get();
    m_fit = std::make_unique<ResultsFit>(this, seams, [c] { return c->shown(); });
    // A group's pair on show, as the report takes it.
    m_fit->setPairSource([c] {
        const ExperimentState& s = c->state();
        return std::pair{s.CompareFirst, s.CompareSecond};
    });
    connect(c, &ExperimentController::shownChanged, m_fit.get(), &ResultsFit::resultsChanged);
    // An open window compares the pair chosen last.
    connect(c, &ExperimentController::pairShown, m_fit.get(), &ResultsFit::resultsChanged);
    m_results->addTableAction(m_fit->windowAction());
    m_results->addGraphAction(m_fit->curvesAction());
    c->setGraphOverlay(
        [this](TCanvas& canvas, int w, int h, std::uint8_t first, std::uint8_t second) {
            m_fit->drawCurves(canvas, w, h, first, second);
        });
    connect(m_fit.get(), &ResultsFit::curvesToggled, c, &ExperimentController::paintRequested);
}

void TfmForm::chainTabs() {
    // Depth first, each parent's children by their tab order: the chain
    // crosses the panels in the order of the window's children.
    QWidget* last = m_form->chainTabs(nullptr);
    last = m_results->chainTabs(last);
    last = m_parameters->chainTabs(last);
    m_strip->chainTabs(last);
}

void TfmForm::closeEvent(QCloseEvent* event) {
    // Gone from the screen at once, while the copies owed get their last while.
    hide();
    m_controller->windowClosing();
    QWidget::closeEvent(event);
}

void TfmForm::FormCreate() {
    m_controller->created();
}
void TfmForm::btOk1Click() {
    m_controller->formChosen();
}
void TfmForm::btClose1Click() {
    close();
}
void TfmForm::cbPaEx1Change() {
    m_controller->previewChanged();
}
void TfmForm::cbPaEx6Change() {
    m_parameters->layoutChanged();
}
void TfmForm::btCv1Click() {
    m_parameters->chooseColour(1);
}
void TfmForm::btCv2Click() {
    m_parameters->chooseColour(2);
}
void TfmForm::btCv3Click() {
    m_parameters->chooseColour(3);
}
void TfmForm::btOk2Click() {
    m_controller->parametersAccepted();
}
void TfmForm::btClose2Click() {
    m_controller->formLeft();
}
void TfmForm::pbGraphPaint() {
    m_controller->paintRequested();
}
void TfmForm::btOk3Click() {
    m_controller->trialAsked();
}
void TfmForm::btClose3Click() {
    m_controller->trialsRefused();
}
void TfmForm::tmExpTimer() {
    m_controller->exposureDue();
}
void TfmForm::OnKeyDown(int key) {
    m_strip->keyDown(key);
}
void TfmForm::btOk5Click() {
    m_strip->confirmAnswer();
}
void TfmForm::lbOk4Click() {
    m_controller->anotherSubject();
}
void TfmForm::btClose4Click() {
    m_controller->noOtherSubject();
}
void TfmForm::btOk6Click() {
    m_controller->graphAsked();
}
void TfmForm::btClose6Click() {
    m_controller->graphRefused();
}
void TfmForm::btOk7Click() {
    m_controller->graphSeen();
}
void TfmForm::btOk8Click() {
    m_strip->choosePair();
}
