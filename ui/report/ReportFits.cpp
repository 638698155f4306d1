#include "report/ReportFits.h"

#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "report/ReportBuilder.h"
#include "report/ReportGraph.h"
#include "results/ResultsTable.h"
#include "shown/AdaptiveRows.h"
#include "shown/GroupSummary.h"

#include <QCoreApplication>

#include <optional>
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

// The group as a whole: its pooled curve's thresholds, the median and the
// quartiles of the subjects' t50 where their data place it.
void addGroupConclusion(ReportContent& content, const std::vector<FitResult>& subjects,
                        const FitResult* pooled) {
    const int all = int(subjects.size());
    content.groupFigures.clear();
    content.groupNotes.clear();
    if (pooled) {
        content.groupFigures
            << ReportFigure{QCoreApplication::translate("Report", "t50 кривой группы"),
                            ThresholdFigureText(*pooled, pooled->t50)}
            << ReportFigure{QCoreApplication::translate("Report", "t75 кривой группы"),
                            ThresholdFigureText(*pooled, pooled->t75)};
        content.groupNotes << QCoreApplication::translate(
                                  "Report",
                                  "Кривая группы — ответы всех %1 испытуемых, сложенные по "
                                  "экспозициям и аппроксимированные как одна серия.")
                                  .arg(all);
    } else {
        content.groupNotes << QCoreApplication::translate(
            "Report", "Кривая группы не строится: у испытуемых разная вероятность "
                      "угадывания (разные наборы или число символов), и их ответы "
                      "нельзя складывать.");
    }
    std::vector<double> placed;
    for (const FitResult& fit : subjects)
        if (fit.fitted() && fit.t50.place == ThresholdPlace::Inside)
            placed.push_back(fit.t50.ms);
    const Quartiles q = QuartilesOf(placed);
    const auto ms = [](double value) {
        return FitNumberText(value, 0) + QCoreApplication::translate("ReportFits", " мс");
    };
    if (q.count > 0) {
        content.groupFigures
            << ReportFigure{QCoreApplication::translate("Report", "Медиана t50 испытуемых"),
                            ms(q.median)}
            << ReportFigure{QCoreApplication::translate("Report", "Квартили t50 испытуемых"),
                            QCoreApplication::translate("Report", "%1 и %2 мс")
                                .arg(FitNumberText(q.lower, 0), FitNumberText(q.upper, 0))};
    } else {
        content.groupFigures << ReportFigure{
            QCoreApplication::translate("Report", "Медиана t50 испытуемых"),
            QCoreApplication::translate("Report", "оценка невозможна")};
    }
    content.groupNotes << QCoreApplication::translate(
                              "Report",
                              "Медиана и квартили — по %1 из %2 испытуемых, чей t50 лежит внутри "
                              "их экспозиций; квантиль уровня p — линейная интерполяция между "
                              "упорядоченными значениями в точке (n − 1)·p.")
                              .arg(q.count)
                              .arg(all);
}

} // namespace

void AddFits(ReportContent& content, const ShownResults& shown) {
    const bool group = shown.group();
    const int rows = int(shown.rows.size());
    // Each fit is its own: the rows are shared out among the cores. A
    // group's curve, fitted beside its subjects, goes first: its counts are
    // the largest, and the cores take the subjects while it runs.
    std::vector<FitRequest> requests;
    const std::optional<SeriesData> pooled = group ? PooledCounts(shown) : std::nullopt;
    if (pooled) {
        const FitSeedKey key = GroupSeedKey(shown);
        requests.push_back({pooled->counts, pooled->guessRate, FitSeed(key.runId, key.number)});
    }
    for (const ShownRow& row : shown.rows)
        requests.push_back({row.counts, row.guessRate, FitSeed(row.seed.runId, row.seed.number)});
    std::vector<FitResult> fits = FitAll(requests);
    std::optional<FitResult> pooledFit;
    if (pooled) {
        pooledFit = fits.front();
        fits.erase(fits.begin());
    }
    if (group && rows > 0)
        addGroupConclusion(content, fits, pooledFit ? &*pooledFit : nullptr);

    // The graph again, its fitted curves over it; a group's without a pair
    // compared shows the group's curve.
    const auto curveOf = [&](std::uint8_t subject) {
        const std::size_t r = std::size_t(subject - 1);
        return r < shown.rows.size() ? GraphCurve{shown.rows[r].counts, fits[r]} : GraphCurve{};
    };
    if (content.graphFirst != kNoSubject) {
        std::vector<GraphCurve> curves{curveOf(content.graphFirst)};
        if (content.graphSecond != kNoSubject)
            curves.push_back(curveOf(content.graphSecond));
        content.drawGraph = DrawReportGraph(std::move(curves));
        content.graphCaption +=
            content.graphSecond == kNoSubject
                ? QCoreApplication::translate("ReportFits", " Линия — аппроксимация.")
                : QCoreApplication::translate("ReportFits",
                                              " Сплошная и штриховая линии — их аппроксимации.");
    } else if (pooled && pooledFit) {
        content.drawGraph = DrawReportGraph({GraphCurve{pooled->counts, pooledFit}});
        content.graphCaption = QCoreApplication::translate(
            "Report", "Кривая группы: доли правильных ответов всех испытуемых вместе (точки) и "
                      "их аппроксимация (линия).");
    }

    // Steps a row did not run are empty cells, as in the window.
    content.table = ResultsTableRows(shown.state, DecimalSeparator(), &shown);

    content.fits.clear();
    for (int r = 0; r < rows; ++r) {
        const ShownRow& row = shown.rows[std::size_t(r)];
        QList<ReportFigure> figures = figuresOf(
            FitFigures(fits[std::size_t(r)], DecimalSeparator(), row.params().confidence));
        // The adaptive method's own estimate beside the fit, and what it ran.
        if (row.posterior) {
            const QList<FitFigure> posterior = PosteriorFigures(*row.posterior, DecimalSeparator());
            figures << figuresOf(posterior);
            const QString who =
                group ? QCoreApplication::translate("ReportFits", "Испытуемый %1").arg(r + 1)
                      : QCoreApplication::translate("ReportFits", "Серия %1")
                            .arg(seriesNumeral(r + 1));
            content.notes << QCoreApplication::translate("ReportFits",
                                                         "%1: испытаний по экспозициям: %2")
                                 .arg(who, StepTrialsText(row));
            // A group's table has room for the fit's thresholds alone: the
            // posterior goes with the subject's notes.
            if (group) {
                QStringList lines;
                for (const FitFigure& f : posterior)
                    lines << f.name + QStringLiteral(": ") + f.value;
                content.notes << QCoreApplication::translate("ReportFits", "%1: %2")
                                     .arg(who, lines.join(QStringLiteral("; ")));
            }
        }
        content.fits << ReportFit{group ? QString::number(r + 1) : seriesNumeral(r + 1), figures};
    }

    content.curves.clear();
    // The two series, or the group's pair the graph shows, compared.
    if (const auto compared = ComparedRows(shown, {content.graphFirst, content.graphSecond})) {
        const auto [a, b] = *compared;
        const ShownRow& first = shown.rows[std::size_t(a - 1)];
        const ShownRow& second = shown.rows[std::size_t(b - 1)];
        const CurveComparison comparison =
            CompareCurves({first.counts, first.guessRate}, {second.counts, second.guessRate},
                          ComparedSeed(shown, a, b));
        const RowsVerdict verdict = VerdictOf(shown, a - 1, b - 1);
        QList<FitFigure> figures =
            ComparisonFigures(comparison, group ? QString::number(a) : seriesNumeral(a),
                              group ? QString::number(b) : seriesNumeral(b), DecimalSeparator(),
                              shown.state.Params.confidence);
        // Named where it is not the specified test the series always had.
        if (verdict.test == VerdictTest::LikelihoodRatio)
            figures << VerdictFigure(verdict, DecimalSeparator());
        content.curves = figuresOf(figures);
        // The verdict's texts speak of series I and II.
        if (!group)
            content.conclusion = VerdictText(verdict);
    }
}
