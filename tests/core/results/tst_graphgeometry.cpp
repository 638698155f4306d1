// Where the graph puts its axes, ticks and points, without a window.

#include "TestTexts.h"
#include "results/GraphGeometry.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestGraphGeometry)
#include "tst_graphgeometry.moc"
