#pragma once

#include "results/ComparisonTest.h"

class TfmForm;

// Whether the P(t) curves of the two series of an individual experiment
// belong to one population at the chosen confidence probability.
bool SeriesAreSame(TfmForm& f);
void ShowComparisonConclusion(TfmForm& f);
