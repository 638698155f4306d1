#pragma once

#include "fit/PsychometricFit.h"
#include "platform/Conversions.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The fit's figures in words and numbers: the fit window and the report show
// FitFigures and ComparisonFigures as they stand, so both say the same; the
// fit's own CSV file holds the same figures in full.

// A number as the window shows it: `decimals` places, the regional decimal
// separator (a comma on the lab's Russian PCs); no "-0".
QString FitNumberText(double value, int decimals, QChar separator = DecimalSeparator());

// "312 мс", or in words where the data cannot place it: "порог ниже 55 мс"
// or "порог выше 990 мс" (the shortest and the longest exposure run),
// "оценка невозможна".
QString ThresholdText(const FitResult& fit, const ThresholdEstimate& threshold,
                      QChar separator = DecimalSeparator());
// The threshold with its bootstrap 95 % interval as far as the data honestly
// give one ("312 мс, 95 %: от 280 до 350 мс", "от < 55 до 120 мс", or "не
// определяется по этим данным"): the fit window and the report both say this.
QString ThresholdFigureText(const FitResult& fit, const ThresholdEstimate& threshold,
                            QChar separator = DecimalSeparator());
// A p-value: "p = 0,012", "p < 0,001".
QString PValue(double p, QChar separator = DecimalSeparator());
// A p-value judged at the operator's confidence probability (cbPaEx8): below
// 1 - confidence the data speak against what was tested.
bool Significant(double p, double confidence);
// A guess rate as the chance it is: "1/10", "1/10000"; "0".
QString GuessRateText(double guessRate);
// Why a series was not fitted, in words; empty for a fitted one.
QString FitStatusText(FitStatus status);
// Where a threshold lies against the exposures run, as the fits' file names
// it: "inside", "below", "above".
QString ThresholdPlaceCell(ThresholdPlace place);

// One line of the fit window: what, and its value.
struct FitFigure {
    QString name;
    QString value;
    bool operator==(const FitFigure&) const = default;
};

// A series' (or subject's) figures, one line each, each with its unit; sigma
// and lambda held on a bound of the fit say so. How well the curve fits is
// said in words, judged at `confidence`, the probability the operator chose
// for the series (cbPaEx8): it fits unless its p falls below 1 - confidence.
QList<FitFigure> FitFigures(const FitResult& fit, QChar separator = DecimalSeparator(),
                            double confidence = ExperimentParameters().confidence);
// The comparison of two curves; `first` and `second` name the series ("I",
// "II") or subjects ("3", "7"). Whether they differ is said in words, at
// `confidence` as above.
QList<FitFigure> ComparisonFigures(const CurveComparison& comparison, const QString& first,
                                   const QString& second, QChar separator = DecimalSeparator(),
                                   double confidence = ExperimentParameters().confidence);

// The fit's CSV file: a header, one row per series or subject, then one row
// per comparison (its own columns at the end, the series' columns empty).
// Numbers with a decimal point whatever the locale; a threshold the data
// cannot place is an empty cell beside its place ("below", "above").
// Written with CsvText (results/Csv.h).
struct NamedFit {
    QString name; // "1", "2": the series or the subject
    FitResult fit;
};
struct NamedComparison {
    QString name; // "1-2"
    CurveComparison comparison;
};
QStringList FitCsvHeader();
QList<QStringList> FitCsvRows(const std::vector<NamedFit>& fits,
                              const std::vector<NamedComparison>& comparisons = {});
