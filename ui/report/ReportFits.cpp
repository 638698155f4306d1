/*
 * Turns the rows of the results into fitted curves and puts them into a report content that is
 * already built. Counts, guess rate and seed are gathered for each row and fitted in one batch;
 * the fits are then drawn over the graph and listed as figures. With two individual series, the
 * same counts also go into a curve comparison. The row index ties counts, requests, seeds and
 * results together, so their order must stay the same.
 */
#include "report/ReportFits.h"

#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "report/ReportBuilder.h"

#include <algorithm>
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

void AddFits(ReportContent& content, const ExperimentState& state,
             const QList<ExperimentParameters>& series, const QList<FitSeedKey>& seeds) {
    const bool group = state.Params.groupForm();
    const int rows = std::clamp(int(state.subjectRow()), 0, kMaxSubjects);
    // Gives a reference, not a copy. With one entry in series and two rows, row 0 takes series[0]
    // and row 1 takes state.Params.
    const auto paramsOf = [&](int row) -> const ExperimentParameters& {
        return !group && row < series.size() ? series[row] : state.Params;
    };
    const auto seedOf = [&seeds](int row) { return RowFitSeed(seeds, row); };
    std::vector<SeriesCounts> counts(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        counts[std::size_t(r)] = CountsFromRow(state.ResultMatrix, r, paramsOf(r));

    // Each fit is its own: the rows are shared out among the cores.
    std::vector<FitRequest> requests;
    for (int r = 0; r < rows; ++r)
        requests.push_back({counts[std::size_t(r)], GuessRate(paramsOf(r)), seedOf(r)});
    const std::vector<FitResult> fits = FitAll(requests);

    // The graph again, its fitted curves over it.
    if (content.graphFirst != kNoSubject) {
        // The drawing is replaced but the caption is appended to, so a second call on the same
        // content would repeat the sentence.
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
                                  figuresOf(FitFigures(fits[std::size_t(r)]))};

    content.curves.clear();
    // The comparison reads counts[0] and counts[1], so it needs exactly two rows; otherwise curves
    // stays empty.
    if (!group && rows == 2) {
        const CurveComparison comparison =
            CompareCurves({counts[0], GuessRate(paramsOf(0))}, {counts[1], GuessRate(paramsOf(1))},
                          ComparisonSeed(seeds.value(0).runId, 1, 2));
        content.curves =
            figuresOf(ComparisonFigures(comparison, QStringLiteral("I"), QStringLiteral("II")));
    }
}
