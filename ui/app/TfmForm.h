#pragma once

#include "app/ExperimentState.h"
#include "platform/ColorDialog.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "platform/Timer.h"
#include "results/TrialJournal.h"

#include <QWidget>

#include <functional>
#include <memory>

class Exposure;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The program's one window. It owns every control and the experiment state and
// hands each event to the subsystem that owns it.
class TfmForm : public QWidget {
    Q_OBJECT
public:
    explicit TfmForm(QWidget* parent = nullptr);
    ~TfmForm() override;

    // Builds the window and runs its creation event, as the application does
    // at start-up. The window is not shown yet.
    static std::unique_ptr<TfmForm> Create();

    static constexpr int kClientWidth = 634;
    static constexpr int kClientHeight = 459;

    ExperimentState state;
    // Every trial on the disk as the experiment goes.
    TrialJournal journal;

    // Direct children of the window, in creation order.
    QGroupBox* gbMenu1;
    QGroupBox* gbGraph;
    QGroupBox* gbMenu2;
    QGroupBox* gbMenu4;
    QGroupBox* gbMenu3;
    QGroupBox* gbMenu5;
    QGroupBox* gbMenu6;
    QGroupBox* gbMenu7;
    QGroupBox* gbMenu8;

    TColorDialog cgCv1{QStringLiteral("cgCv1"), clWhite};
    TColorDialog cgCv2{QStringLiteral("cgCv2"), clBlack};
    TColorDialog cgCv3{QStringLiteral("cgCv3"), clWhite};
    TTimer* tmExp;
    // The exposure on screen, from onset to blank; none between trials.
    std::unique_ptr<Exposure> exposure;

    // gbMenu1
    QPushButton* btOk1;
    QPushButton* btClose1;
    QRadioButton* rbFoEx1;
    QRadioButton* rbFoEx2;

    // gbGraph
    TPaintBox* pbGraph;
    TStringGrid* sgTab;

    // gbMenu2
    QLabel* lbPaEx1;
    QLabel* lbPaEx5;
    QLabel* lbPaEx6;
    QLabel* lbPaEx7;
    QLabel* lbPaEx8;
    QLabel* lbPaEx9;
    QLabel* lbPaEx10;
    QLabel* lbPaEx11;
    QComboBox* cbPaEx1;
    QComboBox* cbPaEx2;
    QComboBox* cbPaEx3;
    QComboBox* cbPaEx4;
    QComboBox* cbPaEx5;
    QComboBox* cbPaEx6;
    QComboBox* cbPaEx7;
    QComboBox* cbPaEx8;
    QGroupBox* gbPaEx1;
    QGroupBox* gbPaEx2;
    QPushButton* btOk2;
    QPushButton* btClose2;

    // gbPaEx1
    QLabel* lbPaEx2;
    QLabel* lbPaEx3;
    QLabel* lbPaEx4;
    QPushButton* btCv1;
    QPushButton* btCv2;
    QPushButton* btCv3;

    // gbPaEx2
    QCheckBox* ckbPaEx1;
    QCheckBox* ckbPaEx2;
    QCheckBox* ckbPaEx3;
    QCheckBox* ckbPaEx4;
    QCheckBox* ckbPaEx5;

    // question strip
    QLabel* lbMenu3;
    QPushButton* btOk3;
    QPushButton* btClose3;
    QLabel* lbMenu4;
    QPushButton* lbOk4;
    QPushButton* btClose4;
    QLabel* lbMenu5;
    QLineEdit* edMenu5;
    QPushButton* btOk5;
    QLabel* lbMenu6;
    QPushButton* btOk6;
    QPushButton* btClose6;
    QPushButton* btOk7;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btOk8;
    QLineEdit* edM82;
    QLineEdit* edM81;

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
    // Not bound to any event; they only repaint the work area.
    void cgPaEx1Change();
    void cgPaEx2Change();
    void cgPaEx3Change();

    // The key code of Enter as the answer box reports it.
    static constexpr int kKeyEnter = 13;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindEvents();
    void setTabOrders();
    // Names for assistive technology where no caption names a control.
    void setAccessibleNames();
    // Runs a handler; a conversion the handler left unguarded is reported as
    // the old run-time did, and the handler ends there.
    void run(const std::function<void()>& handler);
    void run(void (*handler)(TfmForm&));
};
