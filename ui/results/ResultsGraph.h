#pragma once

#include "results/GraphGeometry.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <cstdint>

class TCanvas;

// The P(t) graph on a w x h canvas. Subject numbers are 1..100; 101 stands
// for no subject. With the results on show, a row of the adaptive method
// is drawn at the steps it ran alone.
void DrawGraphAxes(TCanvas& canvas, int w, int h);
void DrawSubjectCurves(TCanvas& canvas, int w, int h, const ExperimentState& results,
                       std::uint8_t First, std::uint8_t Second,
                       const ShownResults* shown = nullptr);
// The axes and the curves of two subjects (or one, the second being 101).
void DrawGraph(TCanvas& canvas, int w, int h, const ExperimentState& results, std::uint8_t First,
               std::uint8_t Second, const ShownResults* shown = nullptr);
