#pragma once

// The report's P(t) graph, drawn for the page in lines and text: its time
// axis spans the exposures run (round ticks, "t, мс"), its share axis 0..1
// ("P(t)"); the first curve's points black, the second's white, their fitted
// functions over them solid and dashed, t50 marked down to the time axis.

#include "fit/PsychometricFit.h"

#include <QPainter>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

// One curve: its counts (the share right at each step with trials) and,
// where fitted, its fitted function.
struct GraphCurve {
    SeriesCounts counts;
    std::optional<FitResult> fit;
};

// The time axis over the exposures shortest..longest: from and to on ticks
// `step` apart, a step of 1, 2, 2.5 or 5 times a power of ten, the fewest
// ticks up to seven.
struct TimeAxis {
    double from = 0;
    double to = 0;
    double step = 0;
};
TimeAxis TimeAxisOver(double shortestMs, double longestMs);

// Where the graph puts things in a box of the page.
class GraphLayout {
public:
    GraphLayout(const QRectF& box, const TimeAxis& axis, double dotsPerMm);
    double x(double ms) const;
    double y(double share) const;
    const QRectF& plot() const { return m_plot; }
    const TimeAxis& axis() const { return m_axis; }

private:
    QRectF m_plot;
    TimeAxis m_axis;
};

// The exposures the curves ran, over all of them; none without one.
std::optional<std::pair<double, double>> CurvesSpan(const std::vector<GraphCurve>& curves);

// The drawing of the curves (the first, then the second) into a box.
std::function<void(QPainter&, const QRect&)> DrawReportGraph(std::vector<GraphCurve> curves);
