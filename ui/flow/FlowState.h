#pragma once

#include "params/FormPanel.h"
#include "params/ParametersPanel.h"
#include "results/ResultsPanel.h"
#include "state/ExperimentState.h"
#include "trial/QuestionStrip.h"
#include "trial/WorkArea.h"

// The parts of the window the experiment's flow drives.
struct Panels {
    FormChoiceView& form;
    ParametersView& parameters;
    WorkAreaView& work;
    ResultsView& results;
    StripView& strip;
};

// One row of the flow's state table: which panels are in use, which controls
// take input, where the keyboard goes.
struct StateRow {
    bool formChoice = false; // gbMenu1 in the left column, else gbMenu2
    ParameterAccess parameters = ParameterAccess::Locked;
    StripPanel strip = StripPanel::Ask;
    bool askEnabled = false; // the buttons of "Провести опыт ?"
    bool table = false;      // the results grid over the work area
    // Where the keyboard goes when it was in a panel the state hides (the
    // operator answered there); with `focusAlways`, in every case.
    enum class Focus { None, Strip, Table } focus = Focus::None;
    bool focusAlways = false;
};
StateRow RowOf(FlowState state);

// Enters a state of the flow: its panels shown and the others hidden, its
// controls enabled and the others disabled, the focus where it asks for it.
// Every change of state goes through here; the state is kept in `s`.
void EnterState(const Panels& panels, ExperimentState& s, FlowState state);
