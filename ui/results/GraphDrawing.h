#pragma once

#include "platform/Canvas.h"
#include "results/ComparisonTest.h"
#include "results/GraphGeometry.h"

#include <cstdint>

// The P(t) graph drawn onto any canvas: the work area's, or a picture of its
// size for a report. Subject numbers are 1..100 (row number - 1 of the
// matrix); 101 stands for no subject.

// White background, the axes with their arrows, ticks and labels.
void DrawGraphAxesOn(TCanvas& c, const GraphGeometry& g);
// The curve of first (black markers); unless second is 101, the legend and the
// curve of second (white markers) over it.
void DrawSubjectCurvesOn(TCanvas& c, const GraphGeometry& g, const ResultRows& rows, int minStep,
                         int maxStep, std::uint8_t first, std::uint8_t second);
