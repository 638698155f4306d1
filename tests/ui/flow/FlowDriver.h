#pragma once

// Drives the main window through an experiment the way an operator and a
// subject would: buttons are clicked, answers typed into the answer box, the
// exposure timer fired at once instead of waited for.

#include "TestSupport.h"

#include "app/TfmForm.h"
#include "trial/Scoring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <vector>

namespace FlowDriver {

// The panels whose visibility makes up the flow's state.
inline QList<QWidget*> statePanels(FormView& f) {
    return {f.gbMenu1, f.gbMenu2, f.gbMenu3, f.gbMenu4, f.gbMenu5,
            f.gbMenu6, f.gbMenu7, f.gbMenu8, f.sgTab};
}

inline QStringList visiblePanels(FormView& f) {
    QStringList names;
    for (QWidget* w : statePanels(f))
        if (w->isVisibleTo(&f.window))
            names << w->objectName();
    return names;
}

// Parameter controls and the two buttons of "Провести опыт ?" that are enabled.
inline QStringList enabledControls(FormView& f) {
    QStringList names;
    for (QWidget* w : TestSupport::parameterControls(f) + QList<QWidget*>{f.btOk3, f.btClose3})
        if (w->isEnabled())
            names << w->objectName();
    return names;
}

// The parameters of a series, as the operator types or picks them.
struct Parameters {
    bool group = false;
    QString minExposure = QStringLiteral("55");
    QString maxExposure = QStringLiteral("165");
    QString trials = QStringLiteral("2");
    QString symbolSet = QStringLiteral("Цифры");
    QString layout = QStringLiteral("Матрица");
    QString symbolCount = QStringLiteral("1");
};

// Picks a text from a combo box's list the way the operator does, so that the
// box's change handler runs as it would.
inline void pick(QComboBox* combo, const QString& text) {
    if (combo->findText(text) < 0)
        TestSupport::typeInto(combo, text);
    else
        TestSupport::pick(combo, text);
}

// Form choice -> Parameters: the form of experiment and "Далее".
inline void chooseForm(FormView& f, bool group) {
    (group ? f.rbFoEx2 : f.rbFoEx1)->setChecked(true);
    f.btOk1->click();
}

// Sets the texts of the parameter panel that are enabled (the rest keep their
// values, as between the two series of the individual form) and presses "Далее".
inline void startSeries(FormView& f, const Parameters& p) {
    const auto set = [](QComboBox* combo, const QString& text) {
        if (combo->isEnabled() && combo->currentText() != text)
            pick(combo, text);
    };
    set(f.cbPaEx6, p.layout);
    set(f.cbPaEx7, p.symbolCount);
    set(f.cbPaEx2, p.minExposure);
    set(f.cbPaEx3, p.maxExposure);
    set(f.cbPaEx4, p.trials);
    set(f.cbPaEx5, p.symbolSet);
    f.btOk2->click();
}

// Form choice -> Ready.
inline void startExperiment(FormView& f, const Parameters& p) {
    chooseForm(f, p.group);
    startSeries(f, p);
}

enum class Confirm { Button, Enter, ShiftEnter, CtrlEnter, KeypadEnter };

// Ready -> Exposure.
inline void showStimulus(FormView& f) {
    f.btOk3->click();
}

// Exposure -> Answer.
inline void endExposure(FormView& f) {
    f.tmExp->fire();
}

// The subject's answer: the stimulus as seen, or one with its last symbol
// missing (for a one-symbol stimulus, nothing at all).
inline QString answerFor(const ShortString<9>& stimulus, bool right) {
    QString seen = QString::fromLatin1(stimulus.view().data(), qsizetype(stimulus.length()));
    if (!right)
        seen.chop(1);
    return seen;
}

inline void confirm(FormView& f, Confirm how) {
    switch (how) {
    case Confirm::Button:
        f.btOk5->click();
        break;
    case Confirm::Enter:
        QTest::keyClick(f.edMenu5, Qt::Key_Return);
        break;
    case Confirm::ShiftEnter:
        QTest::keyClick(f.edMenu5, Qt::Key_Return, Qt::ShiftModifier);
        break;
    case Confirm::CtrlEnter:
        QTest::keyClick(f.edMenu5, Qt::Key_Return, Qt::ControlModifier);
        break;
    case Confirm::KeypadEnter:
        QTest::keyClick(f.edMenu5, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    }
}

// Answer -> whatever the scoring decides: types the answer and confirms it.
inline void answer(FormView& f, const QString& text, Confirm how = Confirm::Button) {
    TestSupport::typeInto(f.edMenu5, text);
    confirm(f, how);
}

// Ready -> (Exposure -> Answer ->) next state: one whole trial, answered right
// or wrong from the stimulus it showed.
inline void trial(FormView& f, bool right, Confirm how = Confirm::Button) {
    showStimulus(f);
    endExposure(f);
    answer(f, answerFor(f.state.Stimulus, right), how);
}

// Runs one subject or series through all its steps: right[i] says whether the
// i-th answer (in order of steps, N per step) is right; the last answer is
// confirmed with lastConfirm.
inline void runSubject(FormView& f, const std::vector<bool>& right,
                       Confirm lastConfirm = Confirm::Button) {
    for (std::size_t i = 0; i < right.size(); ++i)
        trial(f, right[i], i + 1 == right.size() ? lastConfirm : Confirm::Button);
}

// A pattern of answers for steps x N trials: the number right at each step,
// the right ones first.
inline std::vector<bool> pattern(const std::vector<int>& rightPerStep, int trialsPerStep) {
    std::vector<bool> answers;
    for (int right : rightPerStep)
        for (int t = 0; t < trialsPerStep; ++t)
            answers.push_back(t < right);
    return answers;
}

// Lets the window system's pending repaints run (a shown window only).
inline void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace FlowDriver
