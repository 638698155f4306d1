#include "report/ReportBuilder.h"

#include "params/ParameterRules.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "results/Comparison.h"
#include "results/FitCurves.h"
#include "results/ResultsGraph.h"
#include "results/ResultsTable.h"

#include <map>

namespace {

// The work area as the window lays it out.
constexpr int kWorkAreaWidth = 345;
constexpr int kWorkAreaHeight = 377;

QString seriesNumeral(int series) {
    return series == 1   ? QStringLiteral("I")
           : series == 2 ? QStringLiteral("II")
                         : QString::number(series);
}

QString colourText(StoredColour colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

bool isSubject(const ExperimentState& s, std::uint8_t n) {
    return n >= 1 && n <= s.SubjectNo && n <= kMaxSubjects;
}

// Which curves a report shows: those the work area shows by default, or in
// a larger group the pair last compared; none where no pair was chosen.
std::pair<std::uint8_t, std::uint8_t> reportedPair(const ExperimentState& s) {
    if (s.SubjectNo == 2)
        return {1, 2};
    if (s.SubjectNo == 1)
        return {1, kNoSubject};
    if (isSubject(s, s.CompareFirst) && isSubject(s, s.CompareSecond))
        return {s.CompareFirst, s.CompareSecond};
    return {kNoSubject, kNoSubject};
}

} // namespace

QList<QStringList> SeriesEntries(const ExperimentParameters& p) {
    const ParameterTexts& t = p.texts;
    QStringList windows;
    for (std::size_t box = 0; box < p.windows.size(); ++box)
        if (p.windows[box])
            windows << QString::number(box + 1);
    // The window's own captions of the boxes.
    return {
        {QStringLiteral("Размер символа"), t.symbolSize},
        {QStringLiteral("Экспозиция min, мс"), t.minExposure},
        {QStringLiteral("Экспозиция max, мс"), t.maxExposure},
        {QStringLiteral("Количество опытов"), t.trialsPerStep},
        {QStringLiteral("Набор символов"), t.symbolSet},
        {QStringLiteral("Тип формуляра"), t.layout},
        {QStringLiteral("Число символов"), p.rowOrColumn() ? t.symbolCount : QStringLiteral("—")},
        {QStringLiteral("Доверит. вероятность"), t.confidence},
        {QStringLiteral("Цвет фона / окна / символа"),
         colourText(p.backgroundColour) + QStringLiteral(" / ") + colourText(p.windowColour) +
             QStringLiteral(" / ") + colourText(p.symbolColour)},
        {QStringLiteral("Окна"), windows.join(QStringLiteral(", "))}};
}

QImage GraphPicture(const ExperimentState& state, std::uint8_t first, std::uint8_t second,
                    double pixelRatio, const std::vector<FitResult>& fits) {
    QImage picture(QSize(kWorkAreaWidth, kWorkAreaHeight) * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    TCanvas canvas(&picture);
    DrawGraph(canvas, kWorkAreaWidth, kWorkAreaHeight, state, first, second);
    std::vector<FitCurve> curves;
    const auto add = [&](std::uint8_t subject, FitStroke stroke) {
        if (subject >= 1 && std::size_t(subject) <= fits.size())
            curves.push_back({fits[std::size_t(subject - 1)], stroke});
    };
    add(first, FitStroke::Solid);
    add(second, FitStroke::Dashed);
    if (!curves.empty())
        DrawFitCurves(canvas, kWorkAreaWidth, kWorkAreaHeight, curves);
    return picture;
}

std::function<void(QPainter&, const QRect&)> DrawPicture(const QImage& picture) {
    return [picture](QPainter& p, const QRect& box) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(box, picture);
    };
}

ReportContent BuildReportContent(const ExperimentState& state, const ReportRun& run,
                                 const std::vector<TrialRecord>& trials) {
    const ExperimentParameters& p = state.Params;
    const bool group = p.groupForm();
    ReportContent c;
    c.form = group ? QStringLiteral("групповая") : QStringLiteral("индивидуальная");
    c.started = run.started;
    c.runId = run.runId;
    c.journalFiles = run.journalFiles;
    c.notes = run.notes;
    c.method = run.method;

    for (int i = 0; i < run.series.size(); ++i) {
        const QString label = group
                                  ? (run.series.size() == 1 ? QStringLiteral("Все испытуемые")
                                                            : QStringLiteral("Набор %1").arg(i + 1))
                                  : QStringLiteral("Серия ") + seriesNumeral(i + 1);
        c.series << ReportSeries{label, SeriesEntries(run.series[i])};
    }

    c.table = ResultsTableRows(state, DecimalSeparator());

    if (!group && state.SubjectNo == 2)
        c.conclusion = ComparisonConclusion(state);

    const auto [first, second] = reportedPair(state);
    if (first != kNoSubject) {
        c.graphFirst = first;
        c.graphSecond = second;
        c.drawGraph = DrawPicture(GraphPicture(state, first, second, 4));
        if (group)
            c.graphCaption =
                second == kNoSubject
                    ? QStringLiteral("Испытуемый %1 (чёрные точки).").arg(first)
                    : QStringLiteral("Испытуемые %1 (чёрные точки) и %2 (белые точки).")
                          .arg(first)
                          .arg(second);
        else
            c.graphCaption =
                second == kNoSubject
                    ? QStringLiteral("Серия I (чёрные точки).")
                    : QStringLiteral("Серия I (чёрные точки) и серия II (белые точки).");
    }

    // The exposures per series (individual) or for the whole group, per path.
    std::map<std::pair<int, int>, ReportExposures> lines;
    for (const TrialRecord& t : trials) {
        const int series = group ? 1 : t.subject;
        const int path = t.path == ExposurePath::FrameLocked ? 1 : 0;
        ReportExposures& e = lines[{series, path}];
        if (e.label.isEmpty()) {
            e.label =
                group ? QStringLiteral("группа") : QStringLiteral("серия ") + seriesNumeral(series);
            e.path = path ? QStringLiteral("frame-locked") : QStringLiteral("timed");
            const int index = group ? 0 : series - 1;
            if (path && index >= 0 && index < run.refreshHz.size())
                e.refreshHz = run.refreshHz[index];
        }
        ++e.outcomes[static_cast<std::size_t>(t.outcome)];
    }
    for (const auto& [key, line] : lines)
        c.exposures << line;
    return c;
}
