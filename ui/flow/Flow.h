#pragma once

#include "flow/FlowRules.h"

class TfmForm;

// The question panels that lead the operator through an experiment.
void FinishSeries(TfmForm& f);
void btClose3Click(TfmForm& f);
void lbOk4Click(TfmForm& f);
void btClose4Click(TfmForm& f);
void btOk6Click(TfmForm& f);
void btClose6Click(TfmForm& f);
void btOk7Click(TfmForm& f);
void btOk8Click(TfmForm& f);
