#include "report/ReportFits.h"

#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "report/ReportBuilder.h"

#include <QCoreApplication>
#include <vector>

namespace {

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
                ? QCoreApplication::translate("ReportFits", " Линия — аппроксимация.")
                : QCoreApplication::translate("ReportFits",
                                              " Сплошная и штриховая линии — их аппроксимации.");
    }

    content.fits.clear();
    for (int r = 0; r < rows; ++r)
        content.fits << ReportFit{
            group ? QString::number(r + 1) : seriesNumeral(r + 1),
            figuresOf(FitFigures(fits[std::size_t(r)], DecimalSeparator(),
                                 shown.rows[std::size_t(r)].params().confidence))};

    content.curves.clear();
    if (shown.comparison()) {
        const ShownRow& first = shown.rows[0];
        const ShownRow& second = shown.rows[1];
        const CurveComparison comparison =
            CompareCurves({first.counts, first.guessRate}, {second.counts, second.guessRate},
                          ComparisonSeed(first.seed.runId, 1, 2));
        content.curves =
            figuresOf(ComparisonFigures(comparison, QStringLiteral("I"), QStringLiteral("II"),
                                        DecimalSeparator(), shown.state.Params.confidence));
    }
}
