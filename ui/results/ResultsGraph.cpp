#include "results/ResultsGraph.h"

#include "params/ParameterRules.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "shown/AdaptiveRows.h"

#include <utility>

namespace {
int R(double value) {
    return static_cast<int>(Round(value));
}

bool isSubject(std::uint8_t number) {
    return number >= 1 && number <= kMaxSubjects;
}

// A row of the adaptive method: its points at the steps it ran, and the
// line through them alone.
void drawStepsRun(TCanvas& c, const GraphGeometry& g, const ExperimentState& results,
                  const ShownRow& shown, std::uint8_t subject, int minStep, int maxStep) {
    const auto& row = results.ResultMatrix[static_cast<std::size_t>(subject - 1)];
    bool first = true;
    for (int s = minStep; s <= maxStep; ++s) {
        if (!StepShown(shown, s))
            continue;
        const QPoint p = g.point(s, row[static_cast<std::size_t>(s)]);
        if (std::exchange(first, false))
            c.MoveTo(p.x(), p.y());
        c.LineTo(p.x(), p.y());
        c.Ellipse(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
    }
}

void drawCurve(TCanvas& c, const GraphGeometry& g, const ExperimentState& results,
               std::uint8_t subject, int minStep, int maxStep, const ShownResults* shown) {
    if (shown && std::size_t(subject) <= shown->rows.size()) {
        const ShownRow& of = shown->rows[std::size_t(subject - 1)];
        if (of.method() == ExposureMethod::Adaptive) {
            drawStepsRun(c, g, results, of, subject, minStep, maxStep);
            return;
        }
    }
    const auto& row = results.ResultMatrix[static_cast<std::size_t>(subject - 1)];
    const QPoint start = g.point(minStep, row[static_cast<std::size_t>(minStep)]);
    c.MoveTo(start.x(), start.y());
    for (int s = minStep; s <= maxStep; ++s) {
        const QPoint p = g.point(s, row[static_cast<std::size_t>(s)]);
        c.LineTo(p.x(), p.y());
        c.Ellipse(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
    }
}
} // namespace

void DrawGraphAxes(TCanvas& c, int w, int h) {
    const GraphGeometry g{w, h};
    const int x0 = g.axisX();
    const int yTop = g.topY();
    const int yBot = g.bottomY();
    const int xEnd = g.endX();

    c.Brush.Color = clWhite;
    c.Rectangle(0, 0, w, h);

    c.MoveTo(x0 - 4, yTop + 4);
    c.LineTo(x0, yTop);
    c.LineTo(x0 + 4, yTop + 4);

    c.MoveTo(x0, yTop);
    c.LineTo(x0, yBot);
    c.LineTo(xEnd, yBot);

    c.MoveTo(xEnd - 4, yBot - 4);
    c.LineTo(xEnd, yBot);
    c.LineTo(xEnd - 4, yBot + 4);

    // Ten ticks, one for each tenth of P. The labels below use h / 16 per tenth: with h = 320 the
    // zero line is at 280, and "0,2" is written at 280 - 40 - 8 = 232.
    for (int k = 1; k <= 10; ++k) {
        const int y = g.tickY(k);
        c.MoveTo(R(w / 24.0) + 8, y);
        c.LineTo(R(w / 24.0) + 10, y);
    }
    // The comma is part of the label, whatever the regional settings.
    for (int k = 1; k <= 4; ++k)
        c.TextOut(2, R(7 * h / 8.0 - 2 * k * h / 16.0) - 8, QStringLiteral("0,%1").arg(2 * k));
    c.TextOut(8, R(7 * h / 8.0 - 10 * h / 16.0) - 8, QStringLiteral("1"));
    c.TextOut(8, R(7 * h / 8.0 - 12 * h / 16.0) - 8, QStringLiteral("P"));

    for (int k = 1; k <= 20; ++k) {
        const int x = g.stepX(k);
        c.MoveTo(x, yBot);
        c.LineTo(x, yBot + 3);
    }
    // A label at every fifth step, 275 apart. With w = 480 and k = 1 the label is centred on 6 *
    // 20 + 10 = 130.
    for (int k = 0; k <= 4; ++k) {
        const QString label = QString::number(275 * k);
        const int tw = c.TextWidth(label);
        c.TextOut(R((5 * k + 1) * w / 24.0 - tw / 2.0) + 10, yBot + 5, label);
    }
    const int lastLabelWidth = c.TextWidth(QStringLiteral("1100"));
    c.TextOut(R(21 * w / 24.0 + lastLabelWidth / 2.0) + 10 + 7, yBot + 5, QStringLiteral("t"));
}

void DrawSubjectCurves(TCanvas& c, int w, int h, const ExperimentState& results, std::uint8_t First,
                       std::uint8_t Second, const ShownResults* shown) {
    // Callers pass real subjects (and 101 as the second for none); anything
    // else would read outside the matrix.
    if (!isSubject(First))
        return;
    const GraphGeometry g{w, h};
    const int minStep = MinStep(results.Params);
    const int maxStep = MaxStep(results.Params);

    c.Brush.Color = clBlack;
    drawCurve(c, g, results, First, minStep, maxStep, shown);
    if (!isSubject(Second))
        return;

    c.Ellipse(w - 33, 17, w - 27, 23);
    c.Brush.Color = clWhite;
    c.Ellipse(w - 33, 37, w - 27, 43);
    const QString first = QString::number(First);
    const QString second = QString::number(Second);
    c.TextOut(w - 25, 20 - R(c.TextHeight(first) / 2.0), first);
    c.TextOut(w - 25, 40 - R(c.TextHeight(second) / 2.0), second);

    drawCurve(c, g, results, Second, minStep, maxStep, shown);
}

void DrawGraph(TCanvas& canvas, int w, int h, const ExperimentState& results, std::uint8_t First,
               std::uint8_t Second, const ShownResults* shown) {
    DrawGraphAxes(canvas, w, h);
    DrawSubjectCurves(canvas, w, h, results, First, Second, shown);
}
