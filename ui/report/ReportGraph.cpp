#include "report/ReportGraph.h"

#include "fit/FitText.h"
#include "report/ReportSheet.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMsPerStep = 55;
constexpr int kMaxIntervals = 6;

double msOf(int step) {
    return step * kMsPerStep;
}

// The page's millimetres in the painter's dots.
double mm(double millimetres) {
    return ReportMm(millimetres);
}

} // namespace

TimeAxis TimeAxisOver(double shortestMs, double longestMs) {
    const double span = std::max(longestMs - shortestMs, kMsPerStep);
    TimeAxis axis;
    for (double decade = std::pow(10.0, std::floor(std::log10(span / kMaxIntervals)));;
         decade *= 10) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * decade;
            const double from = std::floor(shortestMs / step) * step;
            double to = std::ceil(longestMs / step) * step;
            if (to <= from)
                to = from + step;
            if ((to - from) / step <= kMaxIntervals + 1e-9)
                return {from, to, step};
        }
    }
    return axis;
}

GraphLayout::GraphLayout(const QRectF& box, const TimeAxis& axis, double dotsPerMm) : m_axis(axis) {
    // Room for the share's labels on the left, the time's below and its
    // caption at the right of them, P(t) above.
    m_plot = box.adjusted(9 * dotsPerMm, 6 * dotsPerMm, -11 * dotsPerMm, -8 * dotsPerMm);
}

double GraphLayout::x(double ms) const {
    return m_plot.left() + (ms - m_axis.from) / (m_axis.to - m_axis.from) * m_plot.width();
}

double GraphLayout::y(double share) const {
    return m_plot.bottom() - share * m_plot.height();
}

std::optional<std::pair<double, double>> CurvesSpan(const std::vector<GraphCurve>& curves) {
    std::optional<std::pair<double, double>> span;
    for (const GraphCurve& curve : curves)
        for (const StepCounts& c : curve.counts) {
            if (c.trials <= 0)
                continue;
            const double ms = msOf(c.step);
            if (!span)
                span = {ms, ms};
            span->first = std::min(span->first, ms);
            span->second = std::max(span->second, ms);
        }
    return span;
}

namespace {

void drawAxes(QPainter& p, const GraphLayout& g) {
    const QRectF& plot = g.plot();
    const TimeAxis& axis = g.axis();
    const QFont font = ReportFont(7);
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    p.setPen(QPen(Qt::black, mm(0.2)));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());

    // The time: a tick and its value at each step of the axis.
    const double tick = mm(1.2);
    const double labelsTop = plot.bottom() + tick + mm(0.5);
    const int ticks = int(std::lround((axis.to - axis.from) / axis.step));
    double lastRight = plot.right();
    for (int k = 0; k <= ticks; ++k) {
        const double ms = axis.from + k * axis.step;
        const double x = g.x(ms);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString label = FitNumberText(ms, axis.step < 1 ? 1 : 0, QLatin1Char('.'));
        const double w = metrics.horizontalAdvance(label);
        p.drawText(QRectF(x - w / 2 - mm(1), labelsTop, w + mm(2), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, label);
        lastRight = x + w / 2;
    }
    const QString time = QCoreApplication::translate("Report", "t, мс");
    p.drawText(QRectF(lastRight + mm(2), labelsTop, metrics.horizontalAdvance(time) + mm(2),
                      metrics.height()),
               Qt::AlignLeft | Qt::AlignTop, time);

    // The share: 0, 0.2, ... 1, with the window's decimal separator.
    for (int k = 0; k <= 5; ++k) {
        const double share = k / 5.0;
        const double y = g.y(share);
        p.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString label = k == 0 || k == 5 ? QString::number(k / 5) : FitNumberText(share, 1);
        const double w = metrics.horizontalAdvance(label);
        p.drawText(QRectF(plot.left() - tick - mm(0.8) - w - mm(1), y - metrics.height() / 2,
                          w + mm(1), metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const QString share = QCoreApplication::translate("Report", "P(t)");
    p.drawText(QRectF(plot.left() - mm(8), plot.top() - mm(5.5), mm(16), metrics.height()),
               Qt::AlignHCenter | Qt::AlignTop, share);
}

void drawFit(QPainter& p, const GraphLayout& g, const FitResult& fit, bool dashed) {
    if (!fit.fitted())
        return;
    QPen pen(Qt::black, mm(0.3));
    if (dashed)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    constexpr int kSamples = 200;
    for (int i = 0; i <= kSamples; ++i) {
        const double ms = fit.shortestMs + (fit.longestMs - fit.shortestMs) * i / kSamples;
        const QPointF point(g.x(ms), g.y(FittedShare(fit, ms)));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.drawPath(path);
    if (fit.t50.place == ThresholdPlace::Inside) {
        pen.setWidthF(mm(0.15));
        p.setPen(pen);
        const double x = g.x(fit.t50.ms);
        p.drawLine(QPointF(x, g.y(FittedShare(fit, fit.t50.ms))), QPointF(x, g.plot().bottom()));
    }
}

void drawPoints(QPainter& p, const GraphLayout& g, const SeriesCounts& counts, bool first,
                bool joined) {
    std::vector<QPointF> points;
    for (const StepCounts& c : counts)
        if (c.trials > 0)
            points.emplace_back(g.x(msOf(c.step)), g.y(double(c.right) / c.trials));
    std::sort(points.begin(), points.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    if (joined && points.size() > 1) {
        p.setPen(QPen(Qt::black, mm(0.15)));
        for (std::size_t i = 1; i < points.size(); ++i)
            p.drawLine(points[i - 1], points[i]);
    }
    p.setPen(QPen(Qt::black, mm(0.2)));
    p.setBrush(first ? Qt::black : Qt::white);
    const double r = mm(0.8);
    for (const QPointF& point : points)
        p.drawEllipse(point, r, r);
}

} // namespace

std::function<void(QPainter&, const QRect&)> DrawReportGraph(std::vector<GraphCurve> curves) {
    return [curves = std::move(curves)](QPainter& p, const QRect& box) {
        const auto span = CurvesSpan(curves);
        const TimeAxis axis = span ? TimeAxisOver(span->first, span->second)
                                   : TimeAxisOver(kMsPerStep, 18 * kMsPerStep);
        const GraphLayout g(box, axis, mm(1));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        drawAxes(p, g);
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (curves[i].fit)
                drawFit(p, g, *curves[i].fit, i > 0);
        for (std::size_t i = 0; i < curves.size(); ++i)
            drawPoints(p, g, curves[i].counts, i == 0, !curves[i].fit);
        p.restore();
    };
}
