#pragma once

#include "results/ComparisonTest.h"
#include "state/ExperimentState.h"

#include <QString>

// Whether the P(t) curves of the two series of an individual experiment
// belong to one population at the chosen confidence probability.
bool SeriesAreSame(const ExperimentState& results);
// What the operator is told of it.
QString ComparisonConclusion(const ExperimentState& results);
