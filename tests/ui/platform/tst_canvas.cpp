/*
 * Draws on in-memory images through the canvas and reads single pixels back, so that edges are
 * checked to the exact row and column. The drawing tests start from a fresh sheet in a colour of
 * its own, which makes an untouched pixel distinguishable from pen, brush and font colours. The
 * last two tests leave the canvas aside and check which font family a name resolves to and how
 * points become pixels. Functions ending in _data supply the rows for the test of the same name,
 * which Qt Test runs once per row.
 */
#include "TestSupport.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QTest>

namespace {
const QColor kPaper(10, 200, 30); // a colour the canvas never draws with on its own

// Gives a new image on every call, so a test can also compare its result with a second, untouched
// sheet. RGB32 has no transparency, so colours read back compare exactly.
QImage paper(int w = 40, int h = 40) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}
QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}
} // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void rectangleFillsAndOutlinesWithExclusiveRightAndBottom() {
        QImage image = paper();
        TCanvas canvas(&image);
        canvas.Brush.Color = clWhite;
        // The box covers columns 5 to 14 and rows 6 to 19: 10 by 14 pixels, with 15 and 20 already
        // outside.
        canvas.Rectangle(5, 6, 15, 20);
        // outline on the first and on the last row and column inside the box
        for (int x = 5; x < 15; ++x) {
            QCOMPARE(at(image, x, 6), clBlack);
            QCOMPARE(at(image, x, 19), clBlack);
        }
        for (int y = 6; y < 20; ++y) {
            QCOMPARE(at(image, 5, y), clBlack);
            QCOMPARE(at(image, 14, y), clBlack);
        }
        QCOMPARE(at(image, 6, 7), clWhite);
        QCOMPARE(at(image, 13, 18), clWhite);
        // right and bottom coordinates themselves stay untouched
        QCOMPARE(at(image, 15, 10), kPaper);
        QCOMPARE(at(image, 10, 20), kPaper);
        QCOMPARE(at(image, 4, 10), kPaper);
        QCOMPARE(at(image, 10, 5), kPaper);
    }

    void emptyRectangleDrawsNothing() {
        QImage image = paper();
        TCanvas canvas(&image);
        // Left equals right, so the width is 0 although the height is 15; comparing whole images
        // also catches a stray outline.
        canvas.Rectangle(5, 5, 5, 20);
        QCOMPARE(image, paper());
    }

    void lineLeavesOutItsEndPoint_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("pixels");
        QTest::newRow("horizontal") << QPoint(2, 3) << QPoint(12, 3) << 10;
        QTest::newRow("vertical up") << QPoint(4, 30) << QPoint(4, 10) << 20;
        QTest::newRow("diagonal") << QPoint(10, 10) << QPoint(14, 6) << 4;
        // The longer axis decides the count: 2 across and 19 down give 19 pixels, one per row from
        // 1 to 19, with row 20 left out.
        QTest::newRow("steep") << QPoint(1, 1) << QPoint(3, 20) << 19;
        QTest::newRow("to itself") << QPoint(7, 7) << QPoint(7, 7) << 0;
    }
    void lineLeavesOutItsEndPoint() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, pixels);
        QImage image = paper();
        TCanvas canvas(&image);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
        // The pen moves to the end point even though that pixel is not drawn, which is what lets a
        // following line start there.
        QCOMPARE(canvas.PenPos, to);
        QCOMPARE(at(image, to.x(), to.y()), kPaper);
        // A line to itself starts on its own excluded end point, so its start must stay paper.
        if (pixels > 0)
            QCOMPARE(at(image, from.x(), from.y()), clBlack);
        // Counting over the whole image also finds pixels set away from the line.
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                black += at(image, x, y) == clBlack;
        QCOMPARE(black, pixels);
    }

    void joinedLinesSetTheCornerOnce() {
        QImage image = paper();
        TCanvas canvas(&image);
        canvas.MoveTo(5, 5);
        canvas.LineTo(5, 15);
        // No MoveTo comes before this: the line starts where the previous one left the pen.
        canvas.LineTo(15, 15);
        QCOMPARE(at(image, 5, 15), clBlack); // corner: set by the second line
        QCOMPARE(at(image, 15, 15), kPaper); // final end point: not set
    }

    void ellipseStaysInsideItsBox() {
        QImage image = paper();
        TCanvas canvas(&image);
        canvas.Brush.Color = clWhite;
        canvas.Ellipse(10, 10, 16, 16);
        QCOMPARE(at(image, 12, 12), clWhite); // filled with the brush
        QCOMPARE(at(image, 10, 12), clBlack); // outlined with the pen
        QCOMPARE(at(image, 15, 12), clBlack);
        for (int i = 9; i <= 16; ++i) { // nothing on or beyond right/bottom
            QCOMPARE(at(image, 16, i), kPaper);
            QCOMPARE(at(image, i, 16), kPaper);
        }
    }

    void textIsOpaqueOverItsCell() {
        QImage image = paper(120, 60);
        TCanvas canvas(&image);
        canvas.Brush.Color = clBlack;
        canvas.Font.Name = QStringLiteral("Courier");
        canvas.Font.Bold = true;
        canvas.Font.Size = 17;
        canvas.Font.Color = clWhite;
        // Measured only after the font is set, since the cell's size depends on it.
        const int tw = canvas.TextWidth(QStringLiteral("#"));
        const int th = canvas.TextHeight(QStringLiteral("#"));
        QVERIFY(tw > 0 && th > 0);
        canvas.TextOut(20, 10, QStringLiteral("#"));
        int white = 0, other = 0;
        for (int y = 10; y < 10 + th; ++y)
            for (int x = 20; x < 20 + tw; ++x) {
                const QColor c = at(image, x, y);
                white += c == clWhite;
                other += c != clWhite && c != clBlack;
            }
        QVERIFY(white > 0);                   // the glyph, in the font colour
        QCOMPARE(other, 0);                   // no paper shows through the cell, no smoothing
        QCOMPARE(at(image, 20, 10), clBlack); // the cell's corner is brush colour
        QCOMPARE(at(image, 19, 10), kPaper);
        QCOMPARE(at(image, 20 + tw, 10 + th / 2), kPaper);
        QCOMPARE(at(image, 20, 10 + th), kPaper);
    }

    void symbolFontIsLiberationMonoAtNinetySixDpi() {
        QCOMPARE(ResolveFontFamily(QStringLiteral("Courier")), QStringLiteral("Liberation Mono"));
        const QFont font = MakeFont(QStringLiteral("Courier"), 17, true);
        QCOMPARE(font.pixelSize(), 23); // 17 pt at 96 px per inch
        // QFontInfo reports the font actually matched, not the one requested, so this fails where
        // the family is not installed.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Mono"));
        QVERIFY(QFontInfo(font).bold());
    }

    void pointsToPixels_data() {
        QTest::addColumn<qlonglong>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("9 pt") << 9LL << 12;
        // Pixels are points * 96 / 72, rounded to nearest: 10 pt gives 13.33, so 13, and 17 pt
        // gives 22.67, so 23.
        QTest::newRow("10 pt, the window font") << 10LL << 13;
        QTest::newRow("17 pt") << 17LL << 23;
        QTest::newRow("21 pt") << 21LL << 28;
        QTest::newRow("37 pt") << 37LL << 49;
        QTest::newRow("53 pt") << 53LL << 71;
        QTest::newRow("zero clamps to one pixel") << 0LL << kMinFontPixels;
        QTest::newRow("negative clamps") << -15LL << kMinFontPixels;
        // The value is 2^33 + 1; cut to 32 bits before clamping it would become 1 and give a tiny
        // font instead of the maximum.
        QTest::newRow("huge clamps") << 4LL * 2147483647LL + 5 << kMaxFontPixels;
    }
    void pointsToPixels() {
        QFETCH(qlonglong, points);
        QFETCH(int, pixels);
        QCOMPARE(PointsToPixels(points), pixels);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
