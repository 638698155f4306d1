#pragma once

#include "state/ExperimentState.h"

#include <QString>

#include <cstdint>

// The arithmetic of the two-series test.

using ResultRows = decltype(ExperimentState::ResultMatrix);

// The factor of a confidence text; 0 for a text that is none of the five.
double ConfidenceFactor(const QString& confidenceText);
// Spread of one trial's outcome around a share built of n trials.
double ShareSpread(double share, std::int32_t trials);
double IntervalUpper(double share, std::int32_t trials, double factor);
double IntervalLower(double share, std::int32_t trials, double factor);
// The first step from firstStep to lastStep at which series 2 (row 1) does not
// agree with series 1 (row 0); 0 when every step agrees.
int FirstDisagreeingStep(const ResultRows& rows, int firstStep, int lastStep, std::int32_t trials,
                         double factor);

// The two verdicts.
QString AgreementText();
QString DifferenceText();
