/*
 * Gives the exact double that repeated addition of 1/trials leaves for a number of right answers,
 * so that tests can compare scored cells to the last bit. share picks the table for the number of
 * trials and indexes it by the right answers; exact turns such a value into text for the
 * comparison. The tables are constant and nothing else is shared. A number of trials without a
 * table, or a count outside it, ends the run instead of returning a wrong expectation.
 */
#pragma once

// A share as scoring leaves it in a cell: one addition of 1/trials per right
// answer, written out for the numbers of trials the suites use (so 3 of 5 is
// 0.6000000000000001 and 9 of 9 a hair above 1). Needs no window, so the
// suites of the logic library use it too.

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <span>

namespace TestSupport {

namespace SharesOf {
// The index is the number of right answers, so a table has trials + 1 entries, starting with none
// right. Halves, like the quarters and eighths below, add up without rounding.
inline constexpr double k2[] = {0.0, 0.5, 1.0};
inline constexpr double k3[] = {0.0, 0.3333333333333333, 0.6666666666666666, 1.0};
inline constexpr double k4[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// Only 3 of 5 differs from the plain quotient; the fourth addition rounds back to 0.8.
inline constexpr double k5[] = {0.0, 0.2, 0.4, 0.6000000000000001, 0.8, 1.0};
// Six sixths stop just short of 1, so a test for a full score must not expect 1.0 here.
inline constexpr double k6[] = {0.0,
                                0.16666666666666666,
                                0.3333333333333333,
                                0.5,
                                0.6666666666666666,
                                0.8333333333333333,
                                0.9999999999999999};
inline constexpr double k8[] = {0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0};
inline constexpr double k9[] = {0.0,
                                0.1111111111111111,
                                0.2222222222222222,
                                0.3333333333333333,
                                0.4444444444444444,
                                0.5555555555555556,
                                0.6666666666666667,
                                0.7777777777777779,
                                0.8888888888888891,
                                1.0000000000000002};
// The error changes sign on the way: 3 of 10 lies above 0.3, while 8, 9 and 10 lie below their
// quotients.
inline constexpr double k10[] = {0.0,
                                 0.1,
                                 0.2,
                                 0.30000000000000004,
                                 0.4,
                                 0.5,
                                 0.6,
                                 0.7,
                                 0.7999999999999999,
                                 0.8999999999999999,
                                 0.9999999999999999};
// The sums dip below the quotients from 8 to 11 right, meet them again at 12 and 13, and stay
// above from 14 on.
inline constexpr double k20[] = {0.0,
                                 0.05,
                                 0.1,
                                 0.15000000000000002,
                                 0.2,
                                 0.25,
                                 0.3,
                                 0.35,
                                 0.39999999999999997,
                                 0.44999999999999996,
                                 0.49999999999999994,
                                 0.5499999999999999,
                                 0.6,
                                 0.65,
                                 0.7000000000000001,
                                 0.7500000000000001,
                                 0.8000000000000002,
                                 0.8500000000000002,
                                 0.9000000000000002,
                                 0.9500000000000003,
                                 1.0000000000000002};
} // namespace SharesOf

// Literal values keep the expectation independent of the addition under test: share(3, 5) is
// k5[3], 0.6000000000000001, not 3.0 / 5. To use another number of trials, add both a table and a
// case.
inline double share(int right, int trials) {
    std::span<const double> row;
    switch (trials) {
    case 2:
        row = SharesOf::k2;
        break;
    case 3:
        row = SharesOf::k3;
        break;
    case 4:
        row = SharesOf::k4;
        break;
    case 5:
        row = SharesOf::k5;
        break;
    case 6:
        row = SharesOf::k6;
        break;
    case 8:
        row = SharesOf::k8;
        break;
    case 9:
        row = SharesOf::k9;
        break;
    case 10:
        row = SharesOf::k10;
        break;
    case 20:
        row = SharesOf::k20;
        break;
    default:
        qFatal("no shares written out for %d trials", trials);
    }
    // The size counts the entry for 0 right, so right may equal trials: 5 of 5 reads index 5 of
    // six entries, and 6 of 5 aborts.
    if (right < 0 || std::size_t(right) >= row.size())
        qFatal("%d right of %d trials", right, trials);
    return row[std::size_t(right)];
}

// A real as its shortest exact text: QCOMPARE on doubles is fuzzy and would
// take 0.6 for 0.6000000000000001.
inline QString exact(double v) {
    // The shortest form still reads back as the same double, so different values give different
    // texts: "0.6" and "0.6000000000000001".
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace TestSupport
