#pragma once

#include "Shares.h"

#include "app/TfmForm.h"
#include "flow/ExperimentController.h"
#include "flow/FlowState.h"
#include "params/FormPanel.h"
#include "params/ParametersPanel.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "platform/Timer.h"
#include "results/ResultsPanel.h"
#include "shown/ShownResults.h"
#include "trial/QuestionStrip.h"
#include "trial/WorkArea.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

Q_DECLARE_METATYPE(FlowState)

namespace TestSupport {

// The environment every test pins: the classic Windows style, the window font, a Russian
// locale (decimal comma). Call from initTestCase().
void pinEnvironment();

// Records every message box instead of showing it; an optional reaction runs
// while the "box" is open (a modal box would block there).
class MessageRecorder {
public:
    MessageRecorder() = default;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The seam to give the window or a panel.
    MessageBox::Handler handler();

    QStringList messages;
    std::function<void(const QString&)> onMessage;
    void clear() { messages.clear(); }
};

// Answers colour dialogs from a queue: a colour confirms, nullopt cancels.
class ColourAnswerer {
public:
    ColourAnswerer() = default;
    ColourAnswerer(const ColourAnswerer&) = delete;
    ColourAnswerer& operator=(const ColourAnswerer&) = delete;

    TColorDialog::Handler handler();

    std::deque<std::optional<QColor>> answers;
    QStringList opened;           // object names of the dialogs run, in order
    QList<QColor> initialColours; // the colour each dialog opened at
};

// The save dialog answered by a test: what it was asked (caption, proposed
// name, filters, each time in turn) and the name it answers (empty: cancelled).
class SaveAnswerer {
public:
    SaveAnswerer() = default;
    SaveAnswerer(const SaveAnswerer&) = delete;
    SaveAnswerer& operator=(const SaveAnswerer&) = delete;

    FileDialog::Handler handler();
    void clear();

    QStringList asked;
    QString answer;
};

// Seams no test expects to be used: a file or number dialog or the desktop
// opened without the test giving its own fails the test.
Seams UnexpectedSeams();

// The window's parts as a test reaches them: the controller with its state,
// the panels, and every control found by its name.
struct FormView {
    explicit FormView(TfmForm& window);

    TfmForm& window;
    ExperimentController& controller;
    FormPanel& form;
    ParametersPanel& parameters;
    WorkArea& work;
    ResultsPanel& results;
    QuestionStrip& questions;
    ExperimentState& state;
    TrialJournal& journal;
    TColorDialog& cgCv1;
    TColorDialog& cgCv2;
    TColorDialog& cgCv3;
    TTimer* tmExp;

    QGroupBox* gbMenu1;
    QGroupBox* gbGraph;
    QGroupBox* gbMenu2;
    QGroupBox* gbMenu4;
    QGroupBox* gbMenu3;
    QGroupBox* gbMenu5;
    QGroupBox* gbMenu6;
    QGroupBox* gbMenu7;
    QGroupBox* gbMenu8;
    QPushButton* btOk1;
    QPushButton* btClose1;
    QRadioButton* rbFoEx1;
    QRadioButton* rbFoEx2;
    TPaintBox* pbGraph;
    TStringGrid* sgTab;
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
    QPushButton* btCv1;
    QPushButton* btCv2;
    QPushButton* btCv3;
    QCheckBox* ckbPaEx1;
    QCheckBox* ckbPaEx2;
    QCheckBox* ckbPaEx3;
    QCheckBox* ckbPaEx4;
    QCheckBox* ckbPaEx5;
    QLabel* lbMenu3;
    QPushButton* btOk3;
    QPushButton* btClose3;
    QPushButton* lbOk4;
    QPushButton* btClose4;
    QLineEdit* edMenu5;
    QPushButton* btOk5;
    QPushButton* btOk6;
    QPushButton* btClose6;
    QPushButton* btOk7;
    QPushButton* btOk8;
    QLineEdit* edM82;
    QLineEdit* edM81;

    // The window's handlers.
    void btOk1Click() { window.btOk1Click(); }
    void btOk2Click() { window.btOk2Click(); }
    void btOk3Click() { window.btOk3Click(); }
    void btOk6Click() { window.btOk6Click(); }
    void cbPaEx1Change() { window.cbPaEx1Change(); }
    void OnKeyDown(int key) { window.OnKeyDown(key); }
};

// A main window as start-up builds it (creation event included), with its
// messages recorded and its colour dialogs answered; the other seams are the
// test's own or fail it. Not shown unless show() is called.
struct FormFixture {
    explicit FormFixture(Seams seams = UnexpectedSeams(), ExperimentOptions options = {},
                         bool chooseMethod = true);
    ~FormFixture();
    MessageRecorder recorder;
    ColourAnswerer colours;
    std::unique_ptr<TfmForm> form;
    std::unique_ptr<FormView> view;
    FormView& f() { return *view; }
    // Shows the window and waits until it is exposed.
    void show();
};

// The operator typing into a control: select all, then type, as keystrokes.
void typeInto(QComboBox* combo, const QString& text);
void typeInto(QLineEdit* edit, const QString& text);
// The operator picking an item of a combo box's list (the item must be there).
void pick(QComboBox* combo, const QString& item);
// Keystrokes at the end of what is there; any letters, Cyrillic included.
void typeKeys(QWidget* widget, const QString& text);

// What the parameter panel holds, read as "Далее" reads it.
ParameterInputs typed(FormView& f);
// Keeps what the parameter panel holds as the series' parameters, as "Далее"
// does, without starting a series: for a state set up by hand. False when the
// panel would be refused.
bool keepParameters(FormView& f);

// The results grid's texts, row by row.
QList<QStringList> gridTexts(const TStringGrid& grid);
QList<QStringList> gridTexts(FormView& f);

// The question panels of the strip that are in use, by name.
QStringList strip(FormView& f);

// Every control of the parameter panel that a series locks, listed here on
// its own so that a control left out of the program's list is noticed.
QList<QWidget*> parameterControls(FormView& f);

// The work area's pixel at a logical point, whatever the pixel ratio.
QColor pixel(const TPaintBox& box, int x, int y);

// The context menu that a right click at `at` opens on `target`: the texts of
// the entries it shows (hidden actions are not on it), empty when none opens.
// The entry named `choose`, if there, is chosen once the menu has closed.
QStringList contextMenu(QWidget* target, QPoint at, const QString& choose = {});

// A tree of sections as the fit window lists them: each section's title,
// then "name: value" of each of its rows.
inline QStringList TreeTexts(const QTreeWidget& tree) {
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* section = tree.topLevelItem(i);
        texts << section->text(0);
        for (int j = 0; j < section->childCount(); ++j)
            texts << section->child(j)->text(0) + QStringLiteral(": ") + section->child(j)->text(1);
    }
    return texts;
}

// One series on show as the table and the graph take it: a single row of
// `counts` run by `method` over min..max ms, its cells the counts' shares
// (0 at a step not counted).
ShownResults OneSeriesShown(ExposureMethod method, int minMs, int maxMs,
                            const SeriesCounts& counts);

} // namespace TestSupport

// The window's routines as the tests call them, through the controller and
// the panels.
using TestSupport::FormView;
void BuildWindowRects(FormView& f);
void GenerateStimulus(FormView& f);
std::uint32_t NextRandom(FormView& f, std::uint16_t n);
void DrawStimulus(FormView& f, TRect R);
void EnterState(FormView& f, FlowState state);
void FinishSeries(FormView& f);
void DrawWorkArea(FormView& f);
bool ShowResultsInstead(FormView& f);
void ShowGraph(FormView& f, std::uint8_t first, std::uint8_t second);
void DrawGraphAxes(FormView& f);
// The table filled in and shown over the work area.
void FillResultsTable(FormView& f);
void ShowComparisonConclusion(FormView& f);
bool SeriesAreSame(FormView& f);
void ChooseExposurePath(FormView& f);
bool ExposureRunning(FormView& f);
// The tests of "Далее" one by one, on what the parameter panel holds.
bool SymbolSizeValid(FormView& f);
bool MinExposureValid(FormView& f);
bool MaxExposureValid(FormView& f);
bool TrialCountValid(FormView& f);
bool SymbolSetValid(FormView& f);
bool FormTypeValid(FormView& f);
bool SymbolCountValid(FormView& f);
bool ConfidenceValid(FormView& f);
bool ColoursDiffer(FormView& f);
bool AnyWindowChosen(FormView& f);
bool SymbolsFit(FormView& f);
