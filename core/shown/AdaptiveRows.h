#pragma once

#include "adaptive/QuestPlus.h"
#include "fit/FitText.h"
#include "params/ExperimentParameters.h"
#include "results/ComparisonTest.h"
#include "shown/ShownResults.h"
#include "trial/TrialRecord.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the results show of series whose steps ran unequal trials (the
// adaptive method): the QUEST+ posterior of each, and which test compares two.

// The engine's summary of a series run by the adaptive method, its answers
// given in the order they were recorded: the steps its parameters allow, its
// guess rate. None for a series of another method.
std::optional<QuestSummary> AdaptivePosterior(const ExperimentParameters& params,
                                              const std::vector<TrialRecord>& trials);

// The trials and right answers of a row at one step (a step given twice
// counts once, with the sums of both); none where it ran none.
StepCounts CountsAt(const ShownRow& row, int step);
// Whether the table and the graph show a row's step: always for the
// ascending and the random order, as they always did; for the adaptive
// method only the steps it ran.
bool StepShown(const ShownRow& row, int step);
// A cell's trial count as its tooltip says it: "испытаний: 7, верных: 5".
QString StepCountText(const StepCounts& counts);

// Whether a row ran the same N trials at every step of its parameters, as
// the ascending and the random order do.
bool RanEqualTrials(const ShownRow& row);

// Which test judges two rows: the specified one where both ran the same N at
// every step, the likelihood-ratio test of their fits otherwise.
enum class VerdictTest { Specified, LikelihoodRatio };

struct RowsVerdict {
    VerdictTest test = VerdictTest::Specified;
    bool same = true;
    // The likelihood-ratio test's chi-square p-value and degrees of freedom;
    // meaningful only where it decided and both rows could be fitted.
    bool possible = true;
    double p = 1;
    int degrees = 3;
};

// The verdict on rows `first` and `second` (0-based) of the results, at the
// confidence of the experiment's parameters (cbPaEx8): for the likelihood
// ratio, "different" where its p falls below 1 - confidence. The specified
// test reads the result matrix as it always did.
RowsVerdict VerdictOf(const ShownResults& shown, int first = 0, int second = 1);
// The verdict as the operator is told it: AgreementText or DifferenceText.
QString VerdictText(const RowsVerdict& verdict);
// The test named, and its figures where it is the likelihood ratio's:
// "критерий отношения правдоподобия, χ², 3 степени свободы: p = 0.012".
QString VerdictTestText(const RowsVerdict& verdict, QChar separator);

// The line naming the test that gave the verdict, for the fit window and
// the report.
FitFigure VerdictFigure(const RowsVerdict& verdict, QChar separator);

// The posterior's lines, as the fit window and the report show them beside
// the fit: t50 and t75, each with its 95 % credible interval, in ms (short
// enough for the report's two series side by side).
QList<FitFigure> PosteriorFigures(const QuestSummary& summary, QChar separator);
// A row's trials at each step it ran, for the report: "55 мс: 7 (верных 5); …".
QString StepTrialsText(const ShownRow& row);
