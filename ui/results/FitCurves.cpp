/*
 * Draws fitted functions over a graph as pixel polylines. For each fitted curve the share is
 * computed at every pixel column from the shortest exposure to the longest, and the geometry
 * converts between exposures, shares and pixels. One stroke routine draws both the curve and its
 * t50 line, so the two share a solid or dashed look.
 */
#include "results/FitCurves.h"

#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "results/GraphGeometry.h"

#include <QPointF>

#include <cmath>

namespace {

int R(double value) {
    return static_cast<int>(Round(value));
}

// A dash and its gap along the curve, in pixels.
constexpr double kDash = 6;
constexpr double kGap = 4;

// A polyline through the points, solid or dashed (the dashes measured along
// the line, so a steep part is dashed as finely as a flat one).
void stroke(TCanvas& c, const std::vector<QPoint>& points, FitStroke how) {
    // A single point is left when the shortest and longest exposures fall on one column; there is
    // no line to draw then.
    if (points.size() < 2)
        return;
    if (how == FitStroke::Solid) {
        c.MoveTo(points.front().x(), points.front().y());
        for (std::size_t i = 1; i < points.size(); ++i)
            c.LineTo(points[i].x(), points[i].y());
        return;
    }
    // Kept across segments, since neighbouring points are only a column apart. On a flat stretch
    // six segments of length 1 are drawn and four skipped; starting from 0 in each segment would
    // draw them all.
    double phase = 0; // how far into the current dash and gap
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double at = 0;
        while (at < length) {
            const bool inDash = phase < kDash;
            const double step =
                std::min(inDash ? kDash - phase : kDash + kGap - phase, length - at);
            if (inDash) {
                const QPointF from = a + (b - a) * (at / length);
                const QPointF to = a + (b - a) * ((at + step) / length);
                c.MoveTo(R(from.x()), R(from.y()));
                c.LineTo(R(to.x()), R(to.y()));
            }
            at += step;
            phase += step;
            if (phase >= kDash + kGap)
                phase -= kDash + kGap;
        }
    }
}

void drawCurve(TCanvas& c, const GraphGeometry& g, const FitCurve& curve) {
    const FitResult& fit = curve.fit;
    if (!fit.fitted())
        return;
    std::vector<QPoint> points;
    const int from = g.exposureX(fit.shortestMs);
    const int to = g.exposureX(fit.longestMs);
    for (int x = from; x <= to; ++x)
        points.emplace_back(x, g.shareY(FittedShare(fit, g.exposureAt(x))));
    stroke(c, points, curve.stroke);

    if (fit.t50.place != ThresholdPlace::Inside)
        return;
    const int x = g.exposureX(fit.t50.ms);
    const int axis = g.bottomY();
    stroke(c, {QPoint(x, g.shareY(FittedShare(fit, fit.t50.ms))), QPoint(x, axis)}, curve.stroke);
    c.MoveTo(x - 3, axis + 4);
    c.LineTo(x, axis + 1);
    c.LineTo(x + 4, axis + 5);
}

} // namespace

void DrawFitCurves(TCanvas& canvas, int w, int h, const std::vector<FitCurve>& curves) {
    const GraphGeometry g{w, h};
    for (const FitCurve& curve : curves)
        drawCurve(canvas, g, curve);
}
