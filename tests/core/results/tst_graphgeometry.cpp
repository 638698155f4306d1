// Where the graph puts its axes, ticks and points, without a window.

#include "TestTexts.h"
#include "results/GraphGeometry.h"

#include <QTest>

#include <cmath>

using TestTexts::kStepX;
using TestTexts::kTickY;

namespace {
// The design size of the work area and the graph's places in it.
constexpr int W = 345;
constexpr int H = 377;
} // namespace

class TestGraphGeometry : public QObject {
    Q_OBJECT
private slots:
    void geometry() {
        const GraphGeometry g{W, H};
        QCOMPARE(g.axisX(), 24);
        QCOMPARE(g.topY(), 47);
        QCOMPARE(g.bottomY(), 330);
        QCOMPARE(g.endX(), 326);
        for (int s = 1; s <= 20; ++s)
            QCOMPARE(g.stepX(s), kStepX[s]);
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(g.tickY(k), kTickY[k]);
        QCOMPARE(g.shareY(1.0), 94);
        QCOMPARE(g.shareY(0.5), 212);
        QCOMPARE(g.shareY(0.0), 330);
        QCOMPARE(g.shareY(1.2), 47);
        QCOMPARE(g.shareY(-0.1), 354);
    }

    void pointOfAStepAndShare() {
        const GraphGeometry g{W, H};
        QCOMPARE(g.point(1, 1.0), QPoint(39, 94));
        QCOMPARE(g.point(18, 0.0), QPoint(283, 330));
    }

    // A curve between the steps is drawn column by column: the columns of
    // the steps are the steps' own, and each column goes back to the
    // exposure it stands for, the next column's exposure a column further.
    void exposuresBetweenTheSteps_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("as laid out") << W;
        QTest::newRow("narrow") << 200;
        QTest::newRow("wide, at 2x") << 2 * W;
    }
    void exposuresBetweenTheSteps() {
        QFETCH(int, width);
        const GraphGeometry g{width, H};
        for (int s = 0; s <= 21; ++s)
            QCOMPARE(g.exposureX(55.0 * s), g.stepX(s));
        QCOMPARE(g.exposureX(0), g.axisX());
        const double msPerColumn = 55.0 * 24.0 / width;
        for (double ms = 55; ms <= 990; ms += 7.3) {
            const int x = g.exposureX(ms);
            QVERIFY2(std::abs(g.exposureAt(x) - ms) <= msPerColumn / 2 + 1e-9,
                     qPrintable(QString::number(ms)));
            QCOMPARE(g.exposureX(g.exposureAt(x)), x);
        }
        QVERIFY(g.exposureX(300) > g.stepX(5) && g.exposureX(300) < g.stepX(6));
    }
};

QTEST_GUILESS_MAIN(TestGraphGeometry)
#include "tst_graphgeometry.moc"
