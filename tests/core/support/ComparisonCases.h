#pragma once

// The two-series decision case by case, for the window-free test of the
// arithmetic and for the test through the window: the same table for both.

#include "Shares.h"
#include "state/ExperimentState.h"

#include <QList>
#include <QString>
#include <QTest>

namespace ComparisonCases {

// Columns: confidence, trials, minExposure, maxExposure, series1, series2 (right
// answers per step from the first step on) and firstDisagreeing (0: the same).
inline void addRows() {
    // Columns have to exist before the rows, and each row streams its values in this order. A
    // string literal is stored as a QString, so it fits the first column.
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<int>("trials");
    QTest::addColumn<int>("minExposure");
    QTest::addColumn<int>("maxExposure");
    QTest::addColumn<QList<int>>("series1");
    QTest::addColumn<QList<int>>("series2");
    QTest::addColumn<int>("firstDisagreeing"); // 0: the series are the same

    const QList<int> curve{0, 1, 3, 4, 5};
    for (const char* confidence : {"0,6827", "0,9000", "0,9545", "0,9900", "0,9973"})
        QTest::addRow("identical series at %s", confidence)
            << QString::fromLatin1(confidence) << 5 << 55 << 275 << curve << curve << 0;
    QTest::newRow("both 0") << "0,9545" << 10 << 550 << 550 << QList<int>{0} << QList<int>{0} << 0;
    QTest::newRow("both 1, n 5") << "0,9545" << 5 << 550 << 550 << QList<int>{5} << QList<int>{5}
                                 << 0;
    // 20 of 20 adds up to 1.0000000000000002 in TestSupport::share, so this row and the next bring
    // in shares above 1, where 5 of 5 gives exactly 1.
    QTest::newRow("both 1 of 20 as scored")
        << "0,9545" << 20 << 550 << 660 << QList<int>{20, 20, 20} << QList<int>{20, 20, 20} << 0;
    QTest::newRow("both 1 of 9 as scored")
        << "0,6827" << 9 << 55 << 55 << QList<int>{9} << QList<int>{9} << 0;
    // The same shares three times on step 2 (110 / 55) with only the confidence raised: the
    // expected verdict turns from disagreeing to the same.
    QTest::newRow("0.05 / 0.95 at 0,9545")
        << "0,9545" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 2;
    QTest::newRow("0.05 / 0.95 at 0,9900")
        << "0,9900" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
    QTest::newRow("0.05 / 0.95 at 0,9973")
        << "0,9973" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
    // Shares 0 and 0.5 on step 3 disagree, yet swapped they do not: the decision is not symmetric,
    // so the two series may not be exchanged.
    QTest::newRow("series 2 contains series 1")
        << "0,9545" << 2 << 165 << 165 << QList<int>{0} << QList<int>{1} << 3;
    QTest::newRow("containment swapped")
        << "0,9545" << 2 << 165 << 165 << QList<int>{1} << QList<int>{0} << 0;
    QTest::newRow("n 4 at 0,6827: lower end on 0")
        << "0,6827" << 4 << 220 << 220 << QList<int>{0} << QList<int>{2} << 0;
    // Shares as in the row before, but here the higher confidence brings the disagreement, so the
    // verdict does not move in one direction only.
    QTest::newRow("n 4 at 0,9545: lower end below 0")
        << "0,9545" << 4 << 220 << 220 << QList<int>{0} << QList<int>{2} << 4;
    QTest::newRow("1 against 0.8")
        << "0,9545" << 5 << 990 << 990 << QList<int>{5} << QList<int>{4} << 18;
    QTest::newRow("0.8 against 1")
        << "0,9545" << 5 << 990 << 990 << QList<int>{4} << QList<int>{5} << 0;
    QTest::newRow("first step disagrees, later ones agree")
        << "0,9545" << 5 << 55 << 165 << QList<int>{5, 0, 3} << QList<int>{4, 0, 3} << 1;
    QTest::newRow("first step disagrees, later ones too")
        << "0,9545" << 5 << 55 << 165 << QList<int>{5, 5, 5} << QList<int>{4, 4, 4} << 1;
    // Steps 2 and 3 both hold 1 against 0.8; the lower one, 2, is expected.
    QTest::newRow("disagreement in the middle")
        << "0,9545" << 5 << 55 << 165 << QList<int>{0, 5, 5} << QList<int>{0, 4, 4} << 2;
    QTest::newRow("disagreement at the last step")
        << "0,9545" << 5 << 55 << 990
        << QList<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}
        << QList<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 4} << 18;
}

// The current row, its exposures as steps, and the results of the two series
// as the table holds them; the steps outside the series hold shares that
// would disagree.
struct Case {
    QString confidence;
    int trials = 0;
    int minExposure = 0;
    int maxExposure = 0;
    QList<int> series1;
    QList<int> series2;
    int firstDisagreeing = 0;

    int minStep() const { return minExposure / 55; }
    int maxStep() const { return maxExposure / 55; }
    decltype(ExperimentState::ResultMatrix) matrix() const {
        decltype(ExperimentState::ResultMatrix) m{};
        for (int s = 1; s <= 18; ++s) {
            m[0][s] = 0.0;
            m[1][s] = 0.5;
        }
        // The length of series1 drives the loop, so series2 must be at least as long. Entry 0
        // lands on minStep: a minExposure of 550 puts it on step 10. This runs after the fill
        // above, which would otherwise wipe the series out.
        for (int i = 0; i < series1.size(); ++i) {
            m[0][minStep() + i] = TestSupport::share(series1[i], trials);
            m[1][minStep() + i] = TestSupport::share(series2[i], trials);
        }
        return m;
    }
};

inline Case current() {
    QFETCH(QString, confidence);
    QFETCH(int, trials);
    QFETCH(int, minExposure);
    QFETCH(int, maxExposure);
    QFETCH(QList<int>, series1);
    QFETCH(QList<int>, series2);
    QFETCH(int, firstDisagreeing);
    // The braces fill the members in their declared order. Both exposures are int, so exchanging
    // them would still compile.
    return {confidence, trials, minExposure, maxExposure, series1, series2, firstDisagreeing};
}

} // namespace ComparisonCases
