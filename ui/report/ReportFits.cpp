#include "report/ReportFits.h"

#include "fit/FitText.h"
#include "fit/IntervalHonesty.h"
#include "fit/PsychometricFit.h"
#include "report/ReportBuilder.h"

#include <QCoreApplication>

#include <vector>

namespace {

// A threshold with its interval as far as the data give one.
QString thresholdFigure(const FitResult& fit, const ThresholdEstimate& t) {
    const QString text = ThresholdText(fit, t);
    if (!fit.fitted() || t.place != ThresholdPlace::Inside || fit.resamples <= 0)
        return text;
    const HonestInterval interval = IntervalHonesty(fit, t);
    if (!interval.given)
        return text +
               QCoreApplication::translate("Report", ", 95 %: не определяется по этим данным");
    const QString low =
        (interval.lowOpen ? QStringLiteral("< ") : QString()) + FitNumberText(interval.lowMs, 0);
    const QString high =
        (interval.highOpen ? QStringLiteral("> ") : QString()) + FitNumberText(interval.highMs, 0);
    return text + QCoreApplication::translate("Report", ", 95 %: от %1 до %2 мс").arg(low, high);
}

// The fit window's figures, the thresholds' intervals as the report gives them.
QList<ReportFigure> fitFigures(const FitResult& fit) {
    QList<ReportFigure> out;
    for (const FitFigure& f : FitFigures(fit)) {
        if (fit.fitted() && f.name == QLatin1String("t50"))
            out << ReportFigure{f.name, thresholdFigure(fit, fit.t50)};
        else if (fit.fitted() && f.name == QLatin1String("t75"))
            out << ReportFigure{f.name, thresholdFigure(fit, fit.t75)};
        else
            out << ReportFigure{f.name, f.value};
    }
    return out;
}

QList<ReportFigure> figuresOf(const QList<FitFigure>& figures) {
    QList<ReportFigure> out;
    for (const FitFigure& f : figures)
        out << ReportFigure{f.name, f.value};
    return out;
}

QString seriesNumeral(int series) {
    return series == 1 ? QStringLiteral("I") : QStringLiteral("II");
}

} // namespace

void AddFits(ReportContent& content, const ExperimentState& state, const ShownResults& shown) {
    const bool group = shown.group();
    const int rows = int(shown.rows.size());
    // Each fit is its own: the rows are shared out among the cores.
    std::vector<FitRequest> requests;
    for (const ShownRow& row : shown.rows)
        requests.push_back({row.counts, row.guessRate, FitSeed(row.seed.runId, row.seed.number)});
    const std::vector<FitResult> fits = FitAll(requests);

    // The graph again, its fitted curves over it.
    if (content.graphFirst != kNoSubject) {
        content.drawGraph =
            DrawPicture(GraphPicture(state, content.graphFirst, content.graphSecond, 4, fits));
        content.graphCaption +=
            content.graphSecond == kNoSubject
                ? QStringLiteral(" Линия — аппроксимация.")
                : QStringLiteral(" Сплошная и штриховая линии — их аппроксимации.");
    }

    content.fits.clear();
    for (int r = 0; r < rows; ++r)
        content.fits << ReportFit{group ? QString::number(r + 1) : seriesNumeral(r + 1),
                                  fitFigures(fits[std::size_t(r)])};

    content.curves.clear();
    if (shown.comparison()) {
        const ShownRow& first = shown.rows[0];
        const ShownRow& second = shown.rows[1];
        const CurveComparison comparison =
            CompareCurves({first.counts, first.guessRate}, {second.counts, second.guessRate},
                          ComparisonSeed(first.seed.runId, 1, 2));
        content.curves =
            figuresOf(ComparisonFigures(comparison, QStringLiteral("I"), QStringLiteral("II")));
    }
}
