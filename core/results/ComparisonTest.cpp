#include "results/ComparisonTest.h"

#include "params/ParameterTables.h"

#include <QCoreApplication>
#include <cmath>

double ConfidenceFactor(const QString& confidenceText) {
    const std::optional<Confidence> confidence = ChoiceByText(ConfidenceTable(), confidenceText);
    // With a factor of 0 an interval shrinks to the share itself, so only equal shares agree.
    return confidence ? confidence->factor : 0;
}

double ShareSpread(double share, std::int32_t trials) {
    const double n = trials;
    const double p = share;
    // n * p right answers lie 1 - p from the share and n * (1 - p) wrong ones lie p from it. For a
    // share of 0.5 in 10 trials the sum is 1.25 + 1.25, a tenth of it 0.25, and the spread 0.5.
    // trials must be above 0, as the sum is divided by it.
    double a = n * p * ((1 - p) * (1 - p));
    a = n * (1 - p) * (p * p) + a;
    // A share built of n additions of 1/n can end a hair above 1; the sum is
    // then a hair below 0 where it is exactly 0 in exact arithmetic.
    if (a < 0)
        a = 0;
    return std::sqrt(a / n);
}

double IntervalUpper(double share, std::int32_t trials, double factor) {
    return share + factor * ShareSpread(share, trials);
}

double IntervalLower(double share, std::int32_t trials, double factor) {
    return share - factor * ShareSpread(share, trials);
}

int FirstDisagreeingStep(const ResultRows& rows, int firstStep, int lastStep, std::int32_t trials,
                         double factor) {
    for (int step = firstStep; step <= lastStep; ++step) {
        const double p0 = rows[0][static_cast<std::size_t>(step)];
        const double p1 = rows[1][static_cast<std::size_t>(step)];
        const double l0 = IntervalLower(p0, trials, factor);
        const double u0 = IntervalUpper(p0, trials, factor);
        const double l1 = IntervalLower(p1, trials, factor);
        const double u1 = IntervalUpper(p1, trials, factor);
        // Only the ends of series 2 are tested against the interval of series 1.
        if (l0 <= l1 && l1 <= u0)
            continue;
        // An interval of series 2 that encloses that of series 1 still disagrees: with shares 1
        // and 0.9 and factor 1, 0.6 and 1.2 both miss the single point 1.
        if (l0 <= u1 && u1 <= u0)
            continue;
        return step;
    }
    return 0;
}

QString AgreementText() {
    return QCoreApplication::translate(
        "ComparisonTest", "Изменение исследовавшихся в работе параметров предъявления информации "
                          "(в I и во II сериях) не привило к существенным изменениям  "
                          "вероятности правильного опознания информации. "
                          "Кривые принадлежат к одной генеральной совокупности.");
}

QString DifferenceText() {
    return QCoreApplication::translate(
        "ComparisonTest", "Изменение исследовавшихся в работе параметров предъявления информации "
                          "(в I и во II сериях) привило к существенным изменениям  "
                          "вероятности правильного опознания информации. "
                          "Кривые не принадлежат к одной генеральной совокупности.");
}
