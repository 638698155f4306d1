#include "flow/FlowState.h"

#include "app/TfmForm.h"
#include "params/Parameters.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct StateRow {
    QList<QWidget*> panels;
    QList<QWidget*> enabled;
    // Where the keyboard goes when it was in a panel the state hides (the
    // operator answered there); the answer box takes it in every case.
    QWidget* focus = nullptr;
    bool focusAlways = false;
};

QList<QWidget*> parameterControlsIn(const TfmForm& f, FlowState state) {
    QList<QWidget*> controls = ParameterControls(f);
    // The symbol count belongs to rows and columns only; the confidence to
    // the second series only.
    if (!TypedRowOrColumn(f))
        controls.removeAll(static_cast<QWidget*>(f.cbPaEx7));
    if (state == FlowState::SecondSeriesParameters) {
        // Same exposures and trials per step for the second series, and no
        // way back to another form of experiment.
        for (QWidget* kept : QList<QWidget*>{f.cbPaEx2, f.cbPaEx3, f.cbPaEx4, f.btClose2})
            controls.removeAll(kept);
    } else {
        controls.removeAll(static_cast<QWidget*>(f.cbPaEx8));
    }
    return controls;
}

StateRow rowOf(const TfmForm& f, FlowState state) {
    switch (state) {
    case FlowState::FormChoice:
        return {{f.gbMenu1, f.gbMenu3}, parameterControlsIn(f, state)};
    case FlowState::Parameters:
    case FlowState::SecondSeriesParameters:
        return {{f.gbMenu2, f.gbMenu3}, parameterControlsIn(f, state)};
    case FlowState::Ready:
        return {{f.gbMenu2, f.gbMenu3}, {f.btOk3, f.btClose3}, f.btOk3};
    case FlowState::Answer:
        return {{f.gbMenu2, f.gbMenu5}, {}, f.edMenu5, true};
    case FlowState::AnotherSubject:
        return {{f.gbMenu2, f.gbMenu4}, {}, f.lbOk4};
    case FlowState::ResultsQuestion:
        return {{f.gbMenu2, f.gbMenu6, f.sgTab}, {}, f.sgTab};
    case FlowState::GraphResultsQuestion:
        return {{f.gbMenu2, f.gbMenu6}, {}};
    case FlowState::Graph:
        return {{f.gbMenu2, f.gbMenu7}, {}, f.btOk7};
    case FlowState::PairChoice:
        return {{f.gbMenu2, f.gbMenu8}, {}, f.btOk8};
    }
    return {};
}

} // namespace

QList<QWidget*> StatePanels(const TfmForm& f) {
    return {f.gbMenu1, f.gbMenu2, f.gbMenu3, f.gbMenu4, f.gbMenu5,
            f.gbMenu6, f.gbMenu7, f.gbMenu8, f.sgTab};
}

QList<QWidget*> StateControls(const TfmForm& f) {
    return ParameterControls(f) + QList<QWidget*>{f.btOk3, f.btClose3};
}

void EnterState(TfmForm& f, FlowState state) {
    f.state.Flow = state;
    const StateRow row = rowOf(f, state);
    QWidget* const focused = QApplication::focusWidget();
    bool focusLeaves = false;
    for (QWidget* panel : StatePanels(f))
        if (!row.panels.contains(panel) && focused && panel->isAncestorOf(focused))
            focusLeaves = true;
    // The old state goes before the new one comes and the controls are
    // enabled last, so the keyboard never passes through a parameter box on
    // its way (leaving an edited combo box counts as a change of it).
    for (QWidget* panel : StatePanels(f))
        if (!row.panels.contains(panel))
            panel->setVisible(false);
    for (QWidget* panel : StatePanels(f))
        if (row.panels.contains(panel))
            panel->setVisible(true);
    for (QWidget* control : StateControls(f))
        if (!row.enabled.contains(control))
            control->setEnabled(false);
    for (QWidget* control : StateControls(f))
        if (row.enabled.contains(control))
            control->setEnabled(true);
    if (row.focusAlways)
        row.focus->setFocus();
    else if (row.focus && focusLeaves)
        row.focus->setFocus(Qt::TabFocusReason);
}
