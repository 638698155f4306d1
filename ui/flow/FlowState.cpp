/*
 * Turns a state of the experiment's flow into what the window shows. RowOf gives the row of a
 * state as plain data; EnterState stores the state, looks up its row and drives the form,
 * parameter, strip and results views of Panels from it. The order of the steps counts: where the
 * keyboard is gets read first, old panels go before new ones come, controls are disabled before
 * others are enabled, and the focus moves last.
 */
#include "flow/FlowState.h"

// Fields a row leaves out keep the defaults of StateRow, so a short row means no table, ask
// buttons off and no wish for the focus.
StateRow RowOf(FlowState state) {
    using Focus = StateRow::Focus;
    const ParameterAccess locked = ParameterAccess::Locked;
    switch (state) {
    case FlowState::FormChoice:
        return {true, ParameterAccess::NewExperiment, StripPanel::Ask};
    case FlowState::Parameters:
        return {false, ParameterAccess::NewExperiment, StripPanel::Ask};
    case FlowState::SecondSeriesParameters:
        return {false, ParameterAccess::SecondSeries, StripPanel::Ask};
    case FlowState::Ready:
        return {false, locked, StripPanel::Ask, true, false, Focus::Strip};
    case FlowState::Exposure:
        return {false, locked, StripPanel::Ask};
    case FlowState::Answer:
        return {false, locked, StripPanel::Answer, false, false, Focus::Strip, true};
    case FlowState::AnotherSubject:
        return {false, locked, StripPanel::AnotherSubject, false, false, Focus::Strip};
    case FlowState::ResultsQuestion:
        return {false, locked, StripPanel::ShowGraph, false, true, Focus::Table};
    case FlowState::GraphResultsQuestion:
        return {false, locked, StripPanel::ShowGraph};
    case FlowState::Graph:
        return {false, locked, StripPanel::Graph, false, false, Focus::Strip};
    case FlowState::PairChoice:
        return {false, locked, StripPanel::PairChoice, false, false, Focus::Strip};
    }
    // Reached only by a value with no case above; the default row keeps the parameters locked.
    return {};
}

void EnterState(const Panels& panels, ExperimentState& s, FlowState state) {
    s.Flow = state;
    const StateRow row = RowOf(state);
    // Must be read before anything is hidden: Qt moves the focus away from a widget as it hides,
    // and the answer would be lost.
    const bool focusLeaves = (!row.formChoice && panels.form.holdsFocus()) ||
                             (row.formChoice && panels.parameters.holdsFocus()) ||
                             panels.strip.holdsFocusOutside(row.strip) ||
                             (!row.table && panels.results.holdsFocus());
    // The old state goes before the new one comes and the controls are
    // enabled last, so the keyboard never passes through a parameter box on
    // its way (leaving an edited combo box counts as a change of it).
    if (!row.formChoice)
        panels.form.setShown(false);
    if (row.formChoice)
        panels.parameters.setShown(false);
    panels.strip.hideAllBut(row.strip);
    if (!row.table)
        panels.results.setTableShown(false);
    if (row.formChoice)
        panels.form.setShown(true);
    else
        panels.parameters.setShown(true);
    panels.strip.show(row.strip);
    if (row.table)
        panels.results.setTableShown(true);
    panels.parameters.disableFor(row.parameters);
    panels.strip.disableAsk(row.askEnabled);
    panels.parameters.enableFor(row.parameters);
    panels.strip.enableAsk(row.askEnabled);
    if (row.focusAlways)
        panels.strip.focus(row.strip, true);
    else if (focusLeaves && row.focus == StateRow::Focus::Strip)
        panels.strip.focus(row.strip, false);
    else if (focusLeaves && row.focus == StateRow::Focus::Table)
        panels.results.focusTable();
}
