#include "shown/AdaptiveRows.h"

#include "adaptive/AdaptiveCount.h"
#include "fit/FitText.h"
#include "fit/PsychometricFit.h"
#include "params/ParameterRules.h"

#include <QCoreApplication>

std::optional<QuestSummary> AdaptivePosterior(const ExperimentParameters& params,
                                              const std::vector<TrialRecord>& trials) {
    if (params.method != ExposureMethod::Adaptive)
        return std::nullopt;
    QuestState state = AdaptiveStart(params);
    for (const TrialRecord& t : trials)
        state.answers.push_back({int(t.step), t.right});
    return QuestPlus(std::move(state)).Summary();
}

StepCounts CountsAt(const ShownRow& row, int step) {
    StepCounts at{step, 0, 0};
    for (const StepCounts& c : row.counts)
        if (c.step == step) {
            at.right += c.right;
            at.trials += c.trials;
        }
    return at;
}

bool StepShown(const ShownRow& row, int step) {
    return row.method() != ExposureMethod::Adaptive || CountsAt(row, step).trials > 0;
}

QString StepCountText(const StepCounts& counts) {
    return QCoreApplication::translate("AdaptiveRows", "испытаний: %1, верных: %2")
        .arg(counts.trials)
        .arg(counts.right);
}

bool RanEqualTrials(const ShownRow& row) {
    if (row.method() == ExposureMethod::Adaptive)
        return false;
    const ExperimentParameters& p = row.params();
    for (int step = MinStep(p); step <= MaxStep(p); ++step)
        if (CountsAt(row, step).trials != p.trialsPerStep)
            return false;
    return true;
}

RowsVerdict VerdictOf(const ShownResults& shown, int first, int second) {
    RowsVerdict verdict;
    const int rows = int(shown.rows.size());
    if (first < 0 || second < 0 || first >= rows || second >= rows)
        return verdict;
    const ShownRow& a = shown.rows[std::size_t(first)];
    const ShownRow& b = shown.rows[std::size_t(second)];
    const ExperimentParameters& p = shown.state.Params;
    const bool equal = RanEqualTrials(a) && RanEqualTrials(b) &&
                       a.params().trialsPerStep == b.params().trialsPerStep;
    if (equal) {
        // The matrix's rows in the order the test reads them: the first, then the second.
        ResultRows pair{};
        pair[0] = shown.state.ResultMatrix[std::size_t(first)];
        pair[1] = shown.state.ResultMatrix[std::size_t(second)];
        verdict.same = FirstDisagreeingStep(pair, MinStep(p), MaxStep(p), p.trialsPerStep,
                                            p.confidenceFactor) == 0;
        return verdict;
    }
    verdict.test = VerdictTest::LikelihoodRatio;
    const CurveComparison c = CompareCurves({a.counts, a.guessRate}, {b.counts, b.guessRate}, 0, 0);
    verdict.possible = c.possible;
    verdict.degrees = c.lrDegrees;
    verdict.p = c.possible ? c.lrChiSquareP : 1;
    // Curves that cannot both be fitted show no difference.
    verdict.same = !c.possible || !Significant(c.lrChiSquareP, p.confidence);
    return verdict;
}

QString VerdictText(const RowsVerdict& verdict) {
    return verdict.same ? AgreementText() : DifferenceText();
}

QString VerdictTestText(const RowsVerdict& verdict, QChar separator) {
    if (verdict.test == VerdictTest::Specified)
        return QCoreApplication::translate(
            "AdaptiveRows", "сравнение долей на каждой экспозиции (равное число испытаний)");
    const QString name =
        QCoreApplication::translate("AdaptiveRows",
                                    "критерий отношения правдоподобия, χ², %1 степени свободы")
            .arg(verdict.degrees);
    if (!verdict.possible)
        return name + QStringLiteral(": ") +
               QCoreApplication::translate("AdaptiveRows", "оценка невозможна");
    return name + QStringLiteral(": ") + PValue(verdict.p, separator);
}

FitFigure VerdictFigure(const RowsVerdict& verdict, QChar separator) {
    return {QCoreApplication::translate("AdaptiveRows", "Вывод о сериях сделан по критерию"),
            VerdictTestText(verdict, separator)};
}

QString StepTrialsText(const ShownRow& row) {
    QStringList steps;
    const ExperimentParameters& p = row.params();
    for (int step = MinStep(p); step <= MaxStep(p); ++step) {
        const StepCounts c = CountsAt(row, step);
        if (c.trials > 0)
            steps << QCoreApplication::translate("AdaptiveRows", "%1 мс: %2 (верных %3)")
                         .arg(ExposureMsOf(step))
                         .arg(c.trials)
                         .arg(c.right);
    }
    return steps.join(QStringLiteral("; "));
}

QList<FitFigure> PosteriorFigures(const QuestSummary& summary, QChar separator) {
    QList<FitFigure> lines;
    for (const QuestThreshold* t : {&summary.t50, &summary.t75}) {
        const QString name = t == &summary.t50 ? QStringLiteral("t50") : QStringLiteral("t75");
        lines << FitFigure{
            QCoreApplication::translate("AdaptiveRows", "QUEST+ (апостериорное среднее): %1")
                .arg(name),
            QCoreApplication::translate("AdaptiveRows", "%1 мс, байесовский 95 %: от %2 до %3 мс")
                .arg(FitNumberText(t->ms, 0, separator), FitNumberText(t->lowMs, 0, separator),
                     FitNumberText(t->highMs, 0, separator))};
    }
    return lines;
}
