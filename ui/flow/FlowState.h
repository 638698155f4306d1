#pragma once

#include "app/ExperimentState.h"

#include <QList>

class QWidget;
class TfmForm;

// Enters a state of the flow: its panels shown and the others hidden, its
// controls enabled and the others disabled, the focus where it asks for it.
// Every change of state goes through here; the state is kept in the
// experiment state.
void EnterState(TfmForm& f, FlowState state);

// The panels whose visibility and the controls whose enabling make up a
// state, in the order they are tested.
QList<QWidget*> StatePanels(const TfmForm& f);
QList<QWidget*> StateControls(const TfmForm& f);
