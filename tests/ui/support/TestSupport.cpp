#include "TestSupport.h"

#include "params/Validation.h"
#include "platform/Fonts.h"
#include "platform/SymbolFont.h"
#include "results/Comparison.h"
#include "results/ResultsGraph.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QtMath>

namespace TestSupport {

void pinEnvironment() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    // The default reaches only QLocale objects made without arguments after this call, so it has
    // to come before the window is built.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// The handler keeps a pointer to this recorder, so the recorder must outlive the window that calls
// it. The text is stored before onMessage runs, so a reaction already finds it last in messages.
MessageBox::Handler MessageRecorder::handler() {
    return [this](const QString& text) {
        messages << text;
        if (onMessage)
            onMessage(text);
    };
}

// Each call appends the caption, the proposed name and then every filter to one flat list: a
// dialog with two filters adds four entries. The answer is not used up, so later dialogs get the
// same one until the test changes it.
FileDialog::Handler SaveAnswerer::handler() {
    return [this](const QString& caption, const QString& proposed, const QStringList& filters) {
        asked << caption << proposed << filters;
        return answer;
    };
}

void SaveAnswerer::clear() {
    asked.clear();
    answer.clear();
}

// Answers are taken from the front, one per dialog. With a colour and then nullopt queued, the
// first dialog is confirmed, the second cancelled, and a third is cancelled too because the queue
// is empty; opened still lists all three.
TColorDialog::Handler ColourAnswerer::handler() {
    return [this](const TColorDialog& dialog) -> std::optional<QColor> {
        opened << dialog.objectName();
        initialColours << dialog.Color;
        if (answers.empty())
            return std::nullopt;
        // A copy, since pop_front() destroys the element that front() refers to.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

Seams UnexpectedSeams() {
    Seams seams;
    seams.saveFileName = [](const QString& caption, const QString&, const QStringList&) {
        qWarning("a file dialog the test did not expect: %s", qPrintable(caption));
        QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
        return QString();
    };
    seams.openFileNames = [](const QString& caption, const QString&, const QStringList&,
                             const FileDialog::Hidden&) {
        qWarning("an open dialog the test did not expect: %s", qPrintable(caption));
        QTest::qFail("unexpected open dialog", __FILE__, __LINE__);
        return QStringList();
    };
    seams.number = [](const NumberDialog::Request& request) {
        qWarning("a number dialog the test did not expect: %s", qPrintable(request.title));
        QTest::qFail("unexpected number dialog", __FILE__, __LINE__);
        return std::optional<int>();
    };
    seams.openUrl = [](const QUrl& url) {
        qWarning("a place opened the test did not expect: %s", qPrintable(url.toString()));
        QTest::qFail("unexpected desktop opener", __FILE__, __LINE__);
        return false;
    };
    return seams;
}

namespace {
// The search covers nested children and needs both the name and the type to match, so a control
// whose class has changed is not found either. qFatal() ends the whole test program instead of
// handing out a null pointer.
template <typename T> T* child(TfmForm& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s in the window", name);
    return found;
}
} // namespace

// Members are initialised in the order the struct declares them, so controller must stay declared
// before state, journal and tmExp, and parameters before the colour dialogs. The view owns
// nothing: its references and pointers last as long as the window does.
FormView::FormView(TfmForm& w)
    : window(w), controller(w.controller()), form(w.formChoice()), parameters(w.parameters()),
      work(w.workArea()), results(w.results()), questions(w.strip()), state(controller.state()),
      journal(controller.journal()), cgCv1(parameters.colourDialog(1)),
      cgCv2(parameters.colourDialog(2)), cgCv3(parameters.colourDialog(3)),
      tmExp(&controller.timer()) {
    gbMenu1 = child<QGroupBox>(w, "gbMenu1");
    gbGraph = child<QGroupBox>(w, "gbGraph");
    gbMenu2 = child<QGroupBox>(w, "gbMenu2");
    gbMenu4 = child<QGroupBox>(w, "gbMenu4");
    gbMenu3 = child<QGroupBox>(w, "gbMenu3");
    gbMenu5 = child<QGroupBox>(w, "gbMenu5");
    gbMenu6 = child<QGroupBox>(w, "gbMenu6");
    gbMenu7 = child<QGroupBox>(w, "gbMenu7");
    gbMenu8 = child<QGroupBox>(w, "gbMenu8");
    btOk1 = child<QPushButton>(w, "btOk1");
    btClose1 = child<QPushButton>(w, "btClose1");
    rbFoEx1 = child<QRadioButton>(w, "rbFoEx1");
    rbFoEx2 = child<QRadioButton>(w, "rbFoEx2");
    pbGraph = child<TPaintBox>(w, "pbGraph");
    sgTab = child<TStringGrid>(w, "sgTab");
    cbPaEx1 = child<QComboBox>(w, "cbPaEx1");
    cbPaEx2 = child<QComboBox>(w, "cbPaEx2");
    cbPaEx3 = child<QComboBox>(w, "cbPaEx3");
    cbPaEx4 = child<QComboBox>(w, "cbPaEx4");
    cbPaEx5 = child<QComboBox>(w, "cbPaEx5");
    cbPaEx6 = child<QComboBox>(w, "cbPaEx6");
    cbPaEx7 = child<QComboBox>(w, "cbPaEx7");
    cbPaEx8 = child<QComboBox>(w, "cbPaEx8");
    gbPaEx1 = child<QGroupBox>(w, "gbPaEx1");
    gbPaEx2 = child<QGroupBox>(w, "gbPaEx2");
    btOk2 = child<QPushButton>(w, "btOk2");
    btClose2 = child<QPushButton>(w, "btClose2");
    btCv1 = child<QPushButton>(w, "btCv1");
    btCv2 = child<QPushButton>(w, "btCv2");
    btCv3 = child<QPushButton>(w, "btCv3");
    ckbPaEx1 = child<QCheckBox>(w, "ckbPaEx1");
    ckbPaEx2 = child<QCheckBox>(w, "ckbPaEx2");
    ckbPaEx3 = child<QCheckBox>(w, "ckbPaEx3");
    ckbPaEx4 = child<QCheckBox>(w, "ckbPaEx4");
    ckbPaEx5 = child<QCheckBox>(w, "ckbPaEx5");
    lbMenu3 = child<QLabel>(w, "lbMenu3");
    btOk3 = child<QPushButton>(w, "btOk3");
    btClose3 = child<QPushButton>(w, "btClose3");
    // A push button in spite of its prefix; looking it up as a label would end the run.
    lbOk4 = child<QPushButton>(w, "lbOk4");
    btClose4 = child<QPushButton>(w, "btClose4");
    edMenu5 = child<QLineEdit>(w, "edMenu5");
    btOk5 = child<QPushButton>(w, "btOk5");
    btOk6 = child<QPushButton>(w, "btOk6");
    btClose6 = child<QPushButton>(w, "btClose6");
    btOk7 = child<QPushButton>(w, "btOk7");
    btOk8 = child<QPushButton>(w, "btOk8");
    edM82 = child<QLineEdit>(w, "edM82");
    edM81 = child<QLineEdit>(w, "edM81");
}

FormFixture::FormFixture(Seams seams, ExperimentOptions options, bool chooseMethod) {
    seams.message = recorder.handler();
    seams.colour = colours.handler();
    form = TfmForm::Create({std::move(seams), QString(), std::move(options), chooseMethod});
    view = std::make_unique<FormView>(*form);
}

// Members go in reverse order of declaration: view, window, colours, recorder. The handlers'
// owners thus outlive the window that may still call them.
FormFixture::~FormFixture() = default;

void FormFixture::show() {
    form->show();
    // A failed QVERIFY leaves only this function; the calling test goes on, already marked as
    // failed.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

// setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so it is
// emitted by hand for handlers connected to it. An item that is not found leaves the combo box as
// it was.
void pick(QComboBox* combo, const QString& item) {
    const int index = combo->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The combo box must be editable: lineEdit() is null for one that is not.
void typeInto(QComboBox* combo, const QString& text) {
    typeInto(combo->lineEdit(), text);
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // Typing an empty text would send no keys and leave the old one selected, so Delete removes
    // it.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeKeys(edit, text);
}

void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // In "5Ц" the digit, code 53, goes through QTest, while the letter, code 1062, is sent as
        // an event that carries text and no key code.
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // QTest only maps ASCII to keys; other letters arrive as text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

ParameterInputs typed(FormView& f) {
    return f.parameters.typed(f.form.form(), f.work.width(), f.work.height());
}

// A refused reading returns before the assignment, so the state keeps its earlier parameters
// whole.
bool keepParameters(FormView& f) {
    const ParameterReading reading = ReadParameters(typed(f), MeasureSymbol);
    if (!reading.params)
        return false;
    f.state.Params = *reading.params;
    return true;
}

QList<QStringList> gridTexts(const TStringGrid& grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        // Cell() takes the column first, while the result is indexed by row and then column.
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows << row;
    }
    return rows;
}

QList<QStringList> gridTexts(FormView& f) {
    return gridTexts(*f.sgTab);
}

QStringList strip(FormView& f) {
    QStringList names;
    // isVisibleTo() tells whether a panel would show if the window did, so this also works on a
    // window never shown. Names come in the order of this list, not by position on screen.
    for (QWidget* w : {f.gbMenu3, f.gbMenu4, f.gbMenu5, f.gbMenu6, f.gbMenu7, f.gbMenu8})
        if (w->isVisibleTo(&f.window))
            names << w->objectName();
    return names;
}

QList<QWidget*> parameterControls(FormView& f) {
    return {f.cbPaEx1,  f.cbPaEx2, f.cbPaEx3,  f.cbPaEx4,  f.cbPaEx5,  f.cbPaEx6,
            f.cbPaEx7,  f.cbPaEx8, f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4,
            f.ckbPaEx5, f.btCv1,   f.btCv2,    f.btCv3,    f.btOk2,    f.btClose2};
}

// At a ratio of 1.5, logical pixel 1 spans device positions 1.5 to 3; its centre gives 2.25, so
// device pixel 2 is read, not pixel 1, which it shares with its neighbour.
QColor pixel(const TPaintBox& box, int x, int y) {
    const QImage& image = box.image();
    const qreal ratio = image.devicePixelRatio();
    // The device pixel under the logical pixel's centre: at a fractional ratio
    // the ones at its edges may belong to a neighbour.
    return image.pixelColor(qFloor((x + 0.5) * ratio), qFloor((y + 0.5) * ratio));
}

// An open menu can hold up the sending of the event, so the timer is started first and its handler
// reads and closes the menu from inside the menu's own event loop.
QStringList contextMenu(QWidget* target, QPoint at, const QString& choose) {
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before anything else, so that an event loop run by the chosen action does not
        // bring this handler back.
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue; // not on the menu as it opens
            texts << action->text();
            // If several visible entries have this text, the last one is chosen.
            if (action->text() == choose)
                chosen = action;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // A menu opens inside the event and closes before it returns.
    QCoreApplication::processEvents();
    return texts;
}

ShownResults OneSeriesShown(ExposureMethod method, int minMs, int maxMs,
                            const SeriesCounts& counts) {
    ShownResults shown;
    ExperimentState& state = shown.state;
    state.Params.minExposureMs = minMs;
    state.Params.maxExposureMs = maxMs;
    state.Params.method = method;
    state.SubjectNo = 1;
    for (const StepCounts& c : counts)
        state.ResultMatrix[0][std::size_t(c.step)] = double(c.right) / c.trials;
    ShownRow row;
    row.number = 1;
    row.series.params = state.Params;
    row.counts = counts;
    shown.rows.push_back(row);
    return shown;
}

} // namespace TestSupport

// The argument types pick the program's own overload here, not this one again. The work area's
// size is read at each call, so a resize between calls counts.
void BuildWindowRects(FormView& f) {
    BuildWindowRects(f.state, f.work.width(), f.work.height());
}

void GenerateStimulus(FormView& f) {
    GenerateStimulus(f.state);
}

std::uint32_t NextRandom(FormView& f, std::uint16_t n) {
    return NextRandom(f.state, n);
}

void DrawStimulus(FormView& f, TRect R) {
    DrawStimulus(f.work.box(), f.state, R);
}

// Goes straight to the controller with no click or key sent, so a test can start from a chosen
// state.
void EnterState(FormView& f, FlowState state) {
    f.controller.EnterState(state);
}

void FinishSeries(FormView& f) {
    f.controller.FinishSeries();
}

void DrawWorkArea(FormView& f) {
    f.controller.DrawWorkArea();
}

bool ShowResultsInstead(FormView& f) {
    return f.controller.ShowResultsInstead();
}

void ShowGraph(FormView& f, std::uint8_t first, std::uint8_t second) {
    f.controller.ShowGraph(first, second);
}

// The work area supplies the canvas and its size, and the inner call is the overload that takes
// them.
void DrawGraphAxes(FormView& f) {
    f.work.draw([](TCanvas& canvas, int w, int h) { DrawGraphAxes(canvas, w, h); });
}

void FillResultsTable(FormView& f) {
    f.results.fillTable(f.state);
    f.results.setTableShown(true);
}

void ShowComparisonConclusion(FormView& f) {
    f.results.tellComparison(f.state);
}

bool SeriesAreSame(FormView& f) {
    return SeriesAreSame(f.state);
}

void ChooseExposurePath(FormView& f) {
    f.controller.ChooseExposurePath();
}

bool ExposureRunning(FormView& f) {
    return f.controller.ExposureRunning();
}

// Like the checks after it, this reads the panel afresh on each call, so it judges what is typed
// now, not the parameters last kept in the state.
bool SymbolSizeValid(FormView& f) {
    return SymbolSizeValid(TestSupport::typed(f));
}

bool MinExposureValid(FormView& f) {
    return MinExposureValid(TestSupport::typed(f));
}

bool MaxExposureValid(FormView& f) {
    return MaxExposureValid(TestSupport::typed(f));
}

bool TrialCountValid(FormView& f) {
    return TrialCountValid(TestSupport::typed(f));
}

bool SymbolSetValid(FormView& f) {
    return SymbolSetValid(TestSupport::typed(f));
}

bool FormTypeValid(FormView& f) {
    return FormTypeValid(TestSupport::typed(f));
}

bool SymbolCountValid(FormView& f) {
    return SymbolCountValid(TestSupport::typed(f));
}

bool ConfidenceValid(FormView& f) {
    return ConfidenceValid(TestSupport::typed(f));
}

bool ColoursDiffer(FormView& f) {
    return ColoursDiffer(TestSupport::typed(f));
}

bool AnyWindowChosen(FormView& f) {
    return AnyWindowChosen(TestSupport::typed(f));
}

bool SymbolsFit(FormView& f) {
    return SymbolsFit(TestSupport::typed(f));
}
