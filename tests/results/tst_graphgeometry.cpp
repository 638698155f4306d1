// Where the graph puts its axes, ticks and points, without a window.

#include "results/GraphGeometry.h"

#include <QTest>

namespace {
// The design size of the work area and the graph's places in it.
constexpr int W = 345;
constexpr int H = 377;
constexpr int kStepX[] = {0,   39,  53,  68,  82,  96,  111, 125, 139, 154, 168,
                          182, 197, 211, 226, 240, 254, 269, 283, 298, 312};
constexpr int kTickY[] = {0, 94, 118, 141, 165, 188, 212, 236, 259, 283, 306};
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
