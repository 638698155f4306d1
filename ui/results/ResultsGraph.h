#pragma once

#include "results/GraphGeometry.h"

#include <cstdint>

class TfmForm;

// The P(t) graph. Subject numbers are 1..100; 101 stands for no subject.
void DrawGraphAxes(TfmForm& f);
void DrawSubjectCurves(TfmForm& f, std::uint8_t First, std::uint8_t Second);
void ShowGraph(TfmForm& f, std::uint8_t First, std::uint8_t Second);

// The results test ahead of the preview, asked of the flow's state: true when
// the work area belongs to results, in which case it has drawn what they show
// (or, while a group experiment is still running, left the trial's drawing
// alone).
bool ShowResultsInstead(TfmForm& f);
