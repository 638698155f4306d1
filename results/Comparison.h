#pragma once

#include <cstdint>

class TfmForm;

// Whether the P(t) curves of the two series of an individual experiment
// belong to one population at the chosen confidence probability.
double ConfidenceUpper(TfmForm& f, std::int16_t Row, std::int16_t Step);
double ConfidenceLower(TfmForm& f, std::int16_t Row, std::int16_t Step);
bool SeriesAreSame(TfmForm& f);
void ShowComparisonConclusion(TfmForm& f);
