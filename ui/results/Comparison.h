#pragma once

#include "results/ComparisonTest.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QString>

// Whether the P(t) curves of the two series of an individual experiment
// belong to one population at the chosen confidence probability.
bool SeriesAreSame(const ExperimentState& results);
// What the operator is told of it.
QString ComparisonConclusion(const ExperimentState& results);
// The same of the results on show, by the test their trials allow
// (VerdictOf): series of unequal trials a step by the likelihood ratio.
QString ComparisonConclusion(const ShownResults& shown);
