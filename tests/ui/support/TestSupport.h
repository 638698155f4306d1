#pragma once

#include "Shares.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

Q_DECLARE_METATYPE(FlowState)

namespace TestSupport {

// The environment every test pins: the classic Windows style, the window font, a Russian
// locale (decimal comma). Call from initTestCase().
void pinEnvironment();

// Records every message box instead of showing it; an optional reaction runs
// while the "box" is open (a modal box would block there).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;
    std::function<void(const QString&)> onMessage;
    void clear() { messages.clear(); }
};

// Answers colour dialogs from a queue: a colour confirms, nullopt cancels.
class ColourAnswerer {
public:
    ColourAnswerer();
    ~ColourAnswerer();
    ColourAnswerer(const ColourAnswerer&) = delete;
    ColourAnswerer& operator=(const ColourAnswerer&) = delete;

    std::deque<std::optional<QColor>> answers;
    QStringList opened;           // object names of the dialogs run, in order
    QList<QColor> initialColours; // the colour each dialog opened at
};

// A main window as start-up builds it (creation event included), with its
// messages recorded. Not shown unless show() is called.
struct FormFixture {
    FormFixture();
    ~FormFixture();
    MessageRecorder recorder;
    ColourAnswerer colours;
    std::unique_ptr<TfmForm> form;
    TfmForm& f() { return *form; }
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

// Keeps what the parameter panel holds as the series' parameters, as "Далее"
// does, without starting a series: for a state set up by hand. False when the
// panel would be refused.
bool keepParameters(TfmForm& f);

// The results grid's texts, row by row.
QList<QStringList> gridTexts(TfmForm& f);

// The question panels of the strip that are in use, by name.
QStringList strip(TfmForm& f);

// Every control of the parameter panel that a series locks, listed here on
// its own so that a control left out of the program's list is noticed.
QList<QWidget*> parameterControls(TfmForm& f);

// The work area's pixel at a logical point, whatever the pixel ratio.
QColor pixel(const TPaintBox& box, int x, int y);

} // namespace TestSupport
