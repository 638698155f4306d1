#pragma once

#include "fit/PsychometricFit.h"

#include <vector>

class TCanvas;

// The fitted curves over the P(t) graph. The graph is black and white and
// tells its two curves apart by their markers; the fitted curves are told
// apart by their strokes: the first curve's fit solid, the second's dashed.
enum class FitStroke { Solid, Dashed };

struct FitCurve {
    FitResult fit; // its point estimates are drawn; the bootstrap plays no part
    FitStroke stroke = FitStroke::Solid;
};

// Draws each curve onto a graph of w x h as DrawGraph lays it out
// (GraphGeometry), with the canvas's pen: the fitted function column by
// column over the exposures its series ran, and t50, where the data place it
// inside them, marked on the time axis: a line of the curve's stroke from
// the curve down to the axis and an arrowhead under the axis pointing at it.
// A series that was not fitted draws nothing. Only the pen's pixels change.
void DrawFitCurves(TCanvas& canvas, int w, int h, const std::vector<FitCurve>& curves);
