#include "report/ReportBuilder.h"

#include "fit/FitInputs.h"
#include "params/ParameterRules.h"
#include "params/ParameterTables.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "report/ReportGraph.h"
#include "results/Comparison.h"
#include "results/ResultsTable.h"

#include <QCoreApplication>

#include <map>

namespace {

// Only the first two series have Roman numerals; a third would read 3.
QString seriesNumeral(int series) {
    return series == 1   ? QStringLiteral("I")
           : series == 2 ? QStringLiteral("II")
                         : QString::number(series);
}

// Drops the top byte and pads to six digits: 0x00A0FF gives #00A0FF.
QString colourText(StoredColour colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Subjects count from 1. Both bounds matter: the number must be in use and within the most the
// program holds.
bool isSubject(const ExperimentState& s, std::uint8_t n) {
    return n >= 1 && n <= s.SubjectNo && n <= kMaxSubjects;
}

// Which curves a report shows: those the work area shows by default, or in
// a larger group the pair last compared; none where no pair was chosen.
std::pair<std::uint8_t, std::uint8_t> reportedPair(const ExperimentState& s) {
    // With two subjects the pair is fixed, whatever was compared last. With none at all, no number
    // passes isSubject() and no graph is drawn.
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
        {QCoreApplication::translate("ReportBuilder", "Размер символа"), t.symbolSize},
        {QCoreApplication::translate("Report", "Экспозиция наименьшая, мс"), t.minExposure},
        {QCoreApplication::translate("Report", "Экспозиция наибольшая, мс"), t.maxExposure},
        {QCoreApplication::translate("ReportBuilder", "Количество опытов"), t.trialsPerStep},
        {QCoreApplication::translate("ReportBuilder", "Набор символов"),
         ShownChoiceText(t.symbolSet)},
        {QCoreApplication::translate("ReportBuilder", "Тип формуляра"), ShownChoiceText(t.layout)},
        {QCoreApplication::translate("ReportBuilder", "Число символов"),
         p.rowOrColumn() ? t.symbolCount : QStringLiteral("—")},
        {QCoreApplication::translate("ReportBuilder", "Доверит. вероятность"), t.confidence},
        {QCoreApplication::translate("ReportBuilder", "Цвет фона / окна / символа"),
         colourText(p.backgroundColour) + QStringLiteral(" / ") + colourText(p.windowColour) +
             QStringLiteral(" / ") + colourText(p.symbolColour)},
        {QCoreApplication::translate("ReportBuilder", "Окна"), windows.join(QStringLiteral(", "))}};
}

ReportContent BuildReportContent(const ExperimentState& state, const ReportRun& run,
                                 const std::vector<TrialRecord>& trials) {
    const ExperimentParameters& p = state.Params;
    const bool group = p.groupForm();
    ReportContent c;
    c.group = group;
    c.form = group ? QCoreApplication::translate("ReportBuilder", "групповая")
                   : QCoreApplication::translate("ReportBuilder", "индивидуальная");
    c.started = run.started;
    c.runId = run.runId;
    c.journalFiles = run.journalFiles;
    c.notes = run.notes;
    c.method = run.method;

    for (int i = 0; i < run.series.size(); ++i) {
        const QString label =
            group ? (run.series.size() == 1
                         ? QCoreApplication::translate("ReportBuilder", "Все испытуемые")
                         : QCoreApplication::translate("ReportBuilder", "Набор %1").arg(i + 1))
                  : QCoreApplication::translate("ReportBuilder", "Серия ") + seriesNumeral(i + 1);
        c.series << ReportSeries{label, SeriesEntries(run.series[i])};
    }

    c.table = ResultsTableRows(state, DecimalSeparator());

    if (!group && state.SubjectNo == 2)
        c.conclusion = ComparisonConclusion(state);

    const auto [first, second] = reportedPair(state);
    if (first != kNoSubject) {
        c.graphFirst = first;
        c.graphSecond = second;
        std::vector<GraphCurve> curves{{CountsFromRow(state, first - 1), std::nullopt}};
        if (second != kNoSubject)
            curves.push_back({CountsFromRow(state, second - 1), std::nullopt});
        c.drawGraph = DrawReportGraph(std::move(curves));
        if (group)
            c.graphCaption =
                second == kNoSubject
                    ? QCoreApplication::translate("ReportBuilder", "Испытуемый %1 (чёрные точки).")
                          .arg(first)
                    : QCoreApplication::translate(
                          "ReportBuilder", "Испытуемые %1 (чёрные точки) и %2 (белые точки).")
                          .arg(first)
                          .arg(second);
        else
            c.graphCaption =
                second == kNoSubject
                    ? QCoreApplication::translate("ReportBuilder", "Серия I (чёрные точки).")
                    : QCoreApplication::translate(
                          "ReportBuilder", "Серия I (чёрные точки) и серия II (белые точки).");
    }

    // The exposures per series (individual) or for the whole group, per path.
    std::map<std::pair<int, int>, ReportExposures> lines;
    for (const TrialRecord& t : trials) {
        const int series = group ? 1 : t.subject;
        const int path = t.path == ExposurePath::FrameLocked ? 1 : 0;
        ReportExposures& e = lines[{series, path}];
        if (e.label.isEmpty()) {
            e.label = group ? QCoreApplication::translate("ReportBuilder", "группа")
                            : QCoreApplication::translate("ReportBuilder", "серия ") +
                                  seriesNumeral(series);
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
