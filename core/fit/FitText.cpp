#include "fit/FitText.h"

#include "fit/IntervalHonesty.h"

#include <QCoreApplication>

#include <cmath>

// QString::number writes a dot in any locale, so the separator is swapped in last, after the text
// has been tested as a number. With two decimals -0.004 becomes "0.00", while -0.006 stays
// "-0.01".
QString FitNumberText(double value, int decimals, QChar separator) {
    QString text = QString::number(value, 'f', decimals);
    // Rounded to nothing, a small negative value is no negative number.
    if (text.startsWith(u'-') && QString::number(-value, 'f', decimals).toDouble() == 0)
        text.remove(0, 1);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

QString ThresholdPlaceCell(ThresholdPlace place) {
    switch (place) {
    case ThresholdPlace::Inside:
        return QStringLiteral("inside");
    case ThresholdPlace::Below:
        return QStringLiteral("below");
    case ThresholdPlace::Above:
        return QStringLiteral("above");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new place is not handled.
    return {};
}

// Below a thousandth three places would show nothing but zeros.
QString PValue(double p, QChar separator) {
    constexpr double kSmallest = 0.001;
    if (p < kSmallest)
        return QStringLiteral("p < ") + FitNumberText(kSmallest, 3, separator);
    return QStringLiteral("p = ") + FitNumberText(p, 3, separator);
}

bool Significant(double p, double confidence) {
    return p < 1 - confidence;
}

namespace {

QString Ms(double ms, QChar separator) {
    return FitNumberText(ms, 0, separator);
}

} // namespace

QString ThresholdFigureText(const FitResult& fit, const ThresholdEstimate& t, QChar separator) {
    const QString text = ThresholdText(fit, t, separator);
    if (!fit.fitted() || t.place != ThresholdPlace::Inside || fit.resamples <= 0)
        return text;
    const HonestInterval interval = IntervalHonesty(fit, t);
    if (!interval.given)
        return text +
               QCoreApplication::translate("FitText", ", 95 %: не определяется по этим данным");
    const QString low =
        (interval.lowOpen ? QStringLiteral("< ") : QString()) + Ms(interval.lowMs, separator);
    const QString high =
        (interval.highOpen ? QStringLiteral("> ") : QString()) + Ms(interval.highMs, separator);
    return text + QCoreApplication::translate("FitText", ", 95 %: от %1 до %2 мс").arg(low, high);
}

namespace {

QString ConfidenceText(double confidence, QChar separator) {
    return FitNumberText(confidence, 4, separator); // as cbPaEx8 lists it
}

// A fitted sigma or lambda; one the fit held at a bound is marked. No lapses
// at all (lambda 0) is an answer the data give, not a limit they push
// against: there only the top bound is marked.
enum class Marked { BothBounds, TopBound };
QString Bounded(double value, FitBounds bounds, QChar separator, Marked marked) {
    QString text = FitNumberText(value, 3, separator);
    const bool top = value > (bounds.low + bounds.high) / 2;
    if (AtBound(value, bounds) && (marked == Marked::BothBounds || top))
        text += QCoreApplication::translate("FitText", " (на границе)");
    return text;
}

// An infinite or undefined value becomes an empty cell, so the table never holds "inf" or "nan".
QString Number(double value) {
    return std::isfinite(value) ? FloatToStr(value, u'.') : QString();
}

QString StatusCell(FitStatus status) {
    switch (status) {
    case FitStatus::Fitted:
        return QStringLiteral("fitted");
    case FitStatus::TooFewSteps:
        return QStringLiteral("too_few_steps");
    case FitStatus::SameShareEverywhere:
        return QStringLiteral("same_share");
    }
    return {};
}

// Gives six cells in every case, in the order of the header's six columns per threshold; a shorter
// list would shift all the cells after it. The resample counts are kept even for a threshold that
// is not inside, where the value and its interval are empty.
QStringList ThresholdCells(const FitResult& fit, const ThresholdEstimate& t) {
    if (!fit.fitted())
        return {QString(), QString(), QString(), QString(), QString(), QString()};
    const bool inside = t.place == ThresholdPlace::Inside;
    const bool resampled = fit.resamples > 0;
    return {ThresholdPlaceCell(t.place),
            inside ? Number(t.ms) : QString(),
            inside && resampled ? Number(t.lowMs) : QString(),
            inside && resampled ? Number(t.highMs) : QString(),
            resampled ? QString::number(t.resamplesBelow) : QString(),
            resampled ? QString::number(t.resamplesAbove) : QString()};
}

// The number of columns at the end of FitCsvHeader that belong to comparisons, from
// shared_neg_log_likelihood on. FitCsvRows finds the end of the series columns by it, so it must
// follow any change there.
constexpr int kComparisonColumns = 6;

} // namespace

QString GuessRateText(double guessRate) {
    // Written as a negation so that a rate that is not a number also gives "0" and never reaches
    // the division. Rounding absorbs the error of the reciprocal: 1e-4 gives "1/10000".
    if (!(guessRate > 0))
        return QStringLiteral("0");
    return QStringLiteral("1/") + QString::number(std::llround(1 / guessRate));
}

QString FitStatusText(FitStatus status) {
    switch (status) {
    case FitStatus::Fitted:
        return {};
    case FitStatus::TooFewSteps:
        return QCoreApplication::translate("FitText", "меньше трёх экспозиций с опытами");
    case FitStatus::SameShareEverywhere:
        return QCoreApplication::translate(
            "FitText", "одна и та же доля правильных ответов на всех экспозициях");
    }
    return {};
}

QString ThresholdText(const FitResult& fit, const ThresholdEstimate& t, QChar separator) {
    if (!fit.fitted())
        return QCoreApplication::translate("FitText", "оценка невозможна");
    switch (t.place) {
    case ThresholdPlace::Below:
        return QCoreApplication::translate("FitText", "порог ниже %1 мс")
            .arg(Ms(fit.shortestMs, separator));
    case ThresholdPlace::Above:
        return QCoreApplication::translate("FitText", "порог выше %1 мс")
            .arg(Ms(fit.longestMs, separator));
    case ThresholdPlace::Inside:
        break;
    }
    return Ms(t.ms, separator) + QCoreApplication::translate("FitText", " мс");
}

QList<FitFigure> FitFigures(const FitResult& fit, QChar separator, double confidence) {
    if (!fit.fitted())
        return {{QCoreApplication::translate("FitText", "Аппроксимация"),
                 QCoreApplication::translate("FitText", "оценка невозможна: ") +
                     FitStatusText(fit.status)}};
    QList<FitFigure> figures{
        {QStringLiteral("t50"), ThresholdFigureText(fit, fit.t50, separator)},
        {QStringLiteral("t75"), ThresholdFigureText(fit, fit.t75, separator)},
        {QCoreApplication::translate("FitText", "μ (ln t, t в мс)"),
         FitNumberText(fit.mu, 3, separator)},
        // The spread of ln t: in the log units of time, no ms.
        {QCoreApplication::translate("FitText", "σ (лог. ед.)"),
         Bounded(fit.sigma, kSigmaBounds, separator, Marked::BothBounds)},
        {QCoreApplication::translate("FitText", "λ (доля промахов)"),
         Bounded(fit.lambda, kLambdaBounds, separator, Marked::TopBound)},
        {QCoreApplication::translate("FitText", "γ (угадывание)"), GuessRateText(fit.guessRate)},
    };
    if (fit.resamples > 0) {
        const auto beyond = [](const ThresholdEstimate& t) {
            return QCoreApplication::translate("FitText", "%1 ниже, %2 выше")
                .arg(t.resamplesBelow)
                .arg(t.resamplesAbove);
        };
        figures << FitFigure{
            QCoreApplication::translate("FitText", "Повторные выборки с порогом вне %1–%2 мс")
                .arg(Ms(fit.shortestMs, separator), Ms(fit.longestMs, separator)),
            QCoreApplication::translate("FitText", "t50: %1; t75: %2 (из %3)")
                .arg(beyond(fit.t50), beyond(fit.t75))
                .arg(fit.resamples)};
    }
    figures << FitFigure{
        QCoreApplication::translate("FitText", "Расхождение кривой с данными (девианс)"),
        FitNumberText(fit.deviance, 2, separator)};
    if (fit.resamples > 0)
        figures << FitFigure{
            QCoreApplication::translate("FitText", "Согласие кривой с данными"),
            (Significant(fit.devianceP, confidence)
                 ? QCoreApplication::translate("FitText", "кривая плохо описывает данные (%1)")
                 : QCoreApplication::translate("FitText", "кривая согласуется с данными (%1)"))
                .arg(PValue(fit.devianceP, separator))};
    return figures;
}

QList<FitFigure> ComparisonFigures(const CurveComparison& c, const QString& first,
                                   const QString& second, QChar separator, double confidence) {
    const QString difference =
        QCoreApplication::translate("FitText", "Разность t50 (%1 − %2)").arg(second, first);
    const QString test =
        QCoreApplication::translate("FitText", "Сравнение кривых %1 и %2").arg(first, second);
    if (!c.possible)
        return {{test, QCoreApplication::translate("FitText", "оценка невозможна")},
                {difference, QCoreApplication::translate("FitText", "оценка невозможна")}};
    QString statistic = QStringLiteral("χ² = ") + FitNumberText(c.lrStatistic, 2, separator);
    if (c.resamples > 0)
        statistic =
            (Significant(c.lrP, confidence)
                 ? QCoreApplication::translate(
                       "FitText", "кривые различаются при доверительной вероятности %1 (%2; %3)")
                 : QCoreApplication::translate(
                       "FitText",
                       "кривые не различаются при доверительной вероятности %1 (%2; %3)"))
                .arg(ConfidenceText(confidence, separator), statistic, PValue(c.lrP, separator));
    QString shift = QCoreApplication::translate("FitText", "оценка невозможна");
    if (c.differencePlaced) {
        shift = Ms(c.t50DifferenceMs, separator) + QCoreApplication::translate("FitText", " мс");
        if (c.resamples > 0)
            shift += QCoreApplication::translate("FitText", ", 95 %: от %1 до %2 мс")
                         .arg(Ms(c.differenceLowMs, separator), Ms(c.differenceHighMs, separator));
    }
    return {{test, statistic}, {difference, shift}};
}

// The order is fixed by FitCsvRows: eight series columns, six for each threshold, deviance and its
// p, resamples and seed, then the six of a comparison, 30 in all.
QStringList FitCsvHeader() {
    QStringList header{QStringLiteral("series"), QStringLiteral("status"),
                       QStringLiteral("steps"),  QStringLiteral("guess_rate"),
                       QStringLiteral("mu"),     QStringLiteral("sigma"),
                       QStringLiteral("lambda"), QStringLiteral("neg_log_likelihood")};
    for (const QString& t : {QStringLiteral("t50"), QStringLiteral("t75")})
        header << t + QStringLiteral("_place") << t + QStringLiteral("_ms")
               << t + QStringLiteral("_low_ms") << t + QStringLiteral("_high_ms")
               << t + QStringLiteral("_resamples_below") << t + QStringLiteral("_resamples_above");
    header << QStringLiteral("deviance") << QStringLiteral("deviance_p")
           << QStringLiteral("resamples") << QStringLiteral("seed")
           << QStringLiteral("shared_neg_log_likelihood") << QStringLiteral("lr_statistic")
           << QStringLiteral("lr_p") << QStringLiteral("t50_difference_ms")
           << QStringLiteral("t50_difference_low_ms") << QStringLiteral("t50_difference_high_ms");
    return header;
}

QList<QStringList> FitCsvRows(const std::vector<NamedFit>& fits,
                              const std::vector<NamedComparison>& comparisons) {
    QList<QStringList> rows{FitCsvHeader()};
    // 30 columns less the comparison's 6 leave 24, the last two of which, resamples and seed, are
    // shared by both kinds of row.
    const qsizetype seriesColumns = rows.front().size() - kComparisonColumns;
    for (const NamedFit& named : fits) {
        const FitResult& f = named.fit;
        const bool fitted = f.fitted();
        const bool resampled = fitted && f.resamples > 0;
        // Status, steps and guess rate are filled even when the fit failed; the parameters are
        // then left empty, so their values are not mistaken for estimates.
        QStringList row{named.name,
                        StatusCell(f.status),
                        QString::number(f.stepsWithTrials),
                        Number(f.guessRate),
                        fitted ? Number(f.mu) : QString(),
                        fitted ? Number(f.sigma) : QString(),
                        fitted ? Number(f.lambda) : QString(),
                        fitted ? Number(-f.logLikelihood) : QString()};
        row << ThresholdCells(f, f.t50) << ThresholdCells(f, f.t75);
        row << (fitted ? Number(f.deviance) : QString())
            << (resampled ? Number(f.devianceP) : QString()) << QString::number(f.resamples)
            << QString::number(f.seed);
        while (row.size() < rows.front().size())
            row << QString();
        rows << row;
    }
    for (const NamedComparison& named : comparisons) {
        const CurveComparison& c = named.comparison;
        QStringList row{named.name,
                        c.possible ? QStringLiteral("compared") : QStringLiteral("not_possible")};
        // Pads to 22 cells, so that resamples and seed land in columns 23 and 24, under the same
        // headings as in a series row.
        while (row.size() < seriesColumns - 2)
            row << QString();
        row << QString::number(c.resamples) << QString::number(c.seed);
        // The interval of the difference needs both conditions, the p-value only the resamples,
        // and the difference itself only its place.
        const bool resampled = c.possible && c.resamples > 0;
        const bool placed = c.possible && c.differencePlaced;
        row << (c.possible ? Number(-c.sharedLogLikelihood) : QString())
            << (c.possible ? Number(c.lrStatistic) : QString())
            << (resampled ? Number(c.lrP) : QString())
            << (placed ? Number(c.t50DifferenceMs) : QString())
            << (placed && resampled ? Number(c.differenceLowMs) : QString())
            << (placed && resampled ? Number(c.differenceHighMs) : QString());
        rows << row;
    }
    return rows;
}
