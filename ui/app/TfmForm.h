#pragma once

#include "flow/ExperimentController.h"
#include "params/ExposureMethod.h"
#include "platform/Seams.h"

#include <QWidget>

#include <functional>
#include <memory>

class FormPanel;
class QAction;
class QMenu;
class ParametersPanel;
class QuestionStrip;
class ResultsFit;
class ResultsPanel;
class WorkArea;

// How the window is set up: the ways it speaks to the user and the desktop
// (an empty seam is the real dialog over the window) and the experiment's.
struct WindowOptions {
    Seams seams;
    // The title every message box carries (the application's name when empty).
    QString messageTitle;
    ExperimentOptions experiment;
    // Whether the work area's menu offers the method before an experiment
    // (the administrator's [experiment] choose); experiment.method is the
    // one it starts with.
    bool chooseMethod = true;
};

// The window set up as the administrator's [experiment] settings say: the
// method and the adaptive length it starts with, and whether it offers others.
void TakeMethodSettings(WindowOptions& window, const MethodSettings& settings);

// The program's one window. It composes the panels, each owning its
// controls, and the experiment controller that drives them; its handlers are
// the controls' events as the panels report them.
class TfmForm : public QWidget {
    Q_OBJECT
public:
    explicit TfmForm(WindowOptions options = {}, QWidget* parent = nullptr);
    ~TfmForm() override;

    // Builds the window and runs its creation event, as the application does
    // at start-up. The window is not shown yet.
    static std::unique_ptr<TfmForm> Create(WindowOptions options = {});

    static constexpr int kClientWidth = 634;
    static constexpr int kClientHeight = 459;

    FormPanel& formChoice() { return *m_form; }
    ParametersPanel& parameters() { return *m_parameters; }
    WorkArea& workArea() { return *m_work; }
    ResultsPanel& results() { return *m_results; }
    QuestionStrip& strip() { return *m_strip; }
    ExperimentController& controller() { return *m_controller; }
    ResultsFit& fit() { return *m_fit; }

    // Event handlers, as bound to the controls.
    void FormCreate();
    void btOk1Click();
    void btClose1Click();
    void cbPaEx1Change();
    void cbPaEx6Change();
    void btCv1Click();
    void btCv2Click();
    void btCv3Click();
    void btOk2Click();
    void btClose2Click();
    void pbGraphPaint();
    void btOk3Click();
    void btClose3Click();
    void tmExpTimer();
    void OnKeyDown(int key);
    void btOk5Click();
    void lbOk4Click();
    void btClose4Click();
    void btOk6Click();
    void btClose6Click();
    void btOk7Click();
    void btOk8Click();

    // Trial journals opened (the command line's files, or those chosen),
    // while no experiment is under way; elsewhere nothing happens.
    void openJournals(const QStringList& paths);
    // Ctrl+O and "Открыть записи…": the journals chosen in the file dialog.
    void chooseJournals();
    // "Сохранить записи…" of merged journals' results.
    void saveMergedJournal();
    // "Длина серии…": the adaptive method's trials per series, asked through
    // the number dialog; cancelling keeps the length as it was.
    void chooseAdaptiveTrials();
    // The files of the journals whose results are on show, which no save may
    // replace: those opened, and this window's own experiment's two.
    QStringList journalsOnShow() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectPanels();
    void chainTabs();
    void addMenuActions();
    void connectFit(const Seams& seams);

    std::unique_ptr<FormPanel> m_form;
    std::unique_ptr<WorkArea> m_work;
    std::unique_ptr<ResultsPanel> m_results;
    std::unique_ptr<ParametersPanel> m_parameters;
    std::unique_ptr<QuestionStrip> m_strip;
    std::unique_ptr<ExperimentController> m_controller;
    Seams m_seams;
    bool m_chooseMethod = true;
    // The window's own entries of the work area's menu, after the results'.
    std::function<void(QMenu&)> m_fillWorkMenu;
    std::unique_ptr<QMenu> m_methodMenu;
    std::unique_ptr<ResultsFit> m_fit;
};
