#include "TestSupport.h"

#include "platform/PaintBox.h"

#include <QScreen>
#include <QTest>

#include <chrono>

namespace {
// What the window system shows of a paint box, independent of its image.
QColor onScreen(TPaintBox& box, int x, int y) {
    QWidget* window = box.window();
    const QPoint at = box.mapTo(window, QPoint(x, y));
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    return shot.pixelColor(at * shot.devicePixelRatio());
}
} // namespace

class TestPaintBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void drawingOutsideAPaintReachesTheScreenAtOnce() {
        QWidget window;
        window.resize(200, 200);
        auto* box = new TPaintBox(&window);
        box->setGeometry(10, 10, 100, 100);
        int paints = 0;
        box->OnPaint = [&] {
            ++paints;
            box->Canvas().Brush.Color = clWhite;
            box->Canvas().Rectangle(0, 0, 100, 100);
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(paints >= 1);
        const int paintsBefore = paints;

        box->Canvas().Brush.Color = QColor(200, 0, 0);
        box->Canvas().Rectangle(20, 20, 60, 60);
        // No event processing in between: the flush was synchronous.
        QCOMPARE(onScreen(*box, 30, 30), QColor(200, 0, 0));
        QCOMPARE(onScreen(*box, 70, 70), clWhite);
        QCOMPARE(paints, paintsBefore); // our own flush does not run the paint handler
    }

    void differingAreaIsTheSmallestRectangleOfChangedPixels_data() {
        QTest::addColumn<QList<QPoint>>("changed");
        QTest::addColumn<QRect>("area");
        QTest::newRow("nothing changed") << QList<QPoint>{} << QRect();
        QTest::newRow("one pixel") << QList<QPoint>{{7, 3}} << QRect(7, 3, 1, 1);
        QTest::newRow("the corners") << QList<QPoint>{{0, 0}, {39, 29}} << QRect(0, 0, 40, 30);
        QTest::newRow("a column, lower rows further left")
            << QList<QPoint>{{20, 2}, {25, 5}, {4, 9}} << QRect(4, 2, 22, 8);
    }
    void differingAreaIsTheSmallestRectangleOfChangedPixels() {
        QFETCH(QList<QPoint>, changed);
        QFETCH(QRect, area);
        QImage before(40, 30, QImage::Format_RGB32);
        before.fill(Qt::black);
        QImage after = before.copy();
        for (const QPoint& p : changed)
            after.setPixelColor(p, Qt::white);
        QCOMPARE(DifferingArea(before, after), area);
        QCOMPARE(DifferingArea(after, before), area);
    }
    void differingAreaOfImagesOfAnotherSizeIsAllOfTheSecond() {
        QImage small(10, 10, QImage::Format_RGB32), large(20, 15, QImage::Format_RGB32);
        small.fill(Qt::black);
        large.fill(Qt::black);
        QCOMPARE(DifferingArea(small, large), QRect(0, 0, 20, 15));
    }

    // Off X (here the offscreen platform) a timed picture goes through the
    // toolkit, at once, with the same result on screen and in the image.
    void timedPicturesShowWhatWasDrawnAheadAndThenBlack() {
        QWidget window;
        window.resize(200, 200);
        auto* box = new TPaintBox(&window);
        box->setGeometry(10, 10, 100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->Canvas().Brush.Color = clWhite;
        box->Canvas().Rectangle(0, 0, 100, 100);
        {
            const TPaintBox::DrawAhead ahead(*box);
            box->Canvas().Brush.Color = QColor(0, 150, 0);
            box->Canvas().Rectangle(20, 20, 60, 60);
            QCOMPARE(onScreen(*box, 30, 30), clWhite); // nothing shown while drawing ahead
            QCOMPARE(TestSupport::pixel(*box, 30, 30), clWhite);
        }
        QCOMPARE(onScreen(*box, 30, 30), clWhite);
        // Each moment given lies within the call, read on a clock of our own,
        // and by then the picture is on screen.
        const auto beforeOnset = std::chrono::steady_clock::now();
        const auto onset = box->ShowAhead();
        const auto afterOnset = std::chrono::steady_clock::now();
        QCOMPARE(onScreen(*box, 30, 30), QColor(0, 150, 0));
        QVERIFY(onset >= beforeOnset);
        QVERIFY(onset <= afterOnset);
        QVERIFY(box->LastShown() >= beforeOnset && box->LastShown() <= afterOnset);
        QVERIFY(!box->LastShownByServer());
        QCOMPARE(onScreen(*box, 70, 70), clWhite); // drawn ahead on top of what was there
        QCOMPARE(TestSupport::pixel(*box, 30, 30), QColor(0, 150, 0));
        const auto beforeBlank = std::chrono::steady_clock::now();
        const auto blank = box->ShowBlank();
        const auto afterBlank = std::chrono::steady_clock::now();
        QCOMPARE(onScreen(*box, 30, 30), clBlack);
        QVERIFY(blank >= beforeBlank);
        QVERIFY(blank <= afterBlank);
        QVERIFY(box->LastShown() >= beforeBlank && box->LastShown() <= afterBlank);
        QCOMPARE(onScreen(*box, 70, 70), clBlack);
        QCOMPARE(TestSupport::pixel(*box, 70, 70), clBlack);
        // The canvas draws on the box again, at once.
        box->Canvas().Brush.Color = clWhite;
        box->Canvas().Rectangle(0, 0, 10, 10);
        QCOMPARE(onScreen(*box, 5, 5), clWhite);
    }

    // A hidden box shows nothing; the moment is when it was asked for.
    void aHiddenBoxGivesTheMomentOfTheCall() {
        QWidget window;
        auto* box = new TPaintBox(&window);
        box->setGeometry(10, 10, 100, 100);
        {
            const TPaintBox::DrawAhead ahead(*box);
            box->Canvas().Brush.Color = QColor(0, 150, 0);
            box->Canvas().Rectangle(20, 20, 60, 60);
        }
        const auto beforeOnset = std::chrono::steady_clock::now();
        const auto onset = box->ShowAhead();
        const auto afterOnset = std::chrono::steady_clock::now();
        QVERIFY(onset >= beforeOnset && onset <= afterOnset);
        QCOMPARE(TestSupport::pixel(*box, 30, 30), QColor(0, 150, 0));
        const auto beforeBlank = std::chrono::steady_clock::now();
        const auto blank = box->ShowBlank();
        const auto afterBlank = std::chrono::steady_clock::now();
        QVERIFY(blank >= beforeBlank && blank <= afterBlank);
        QCOMPARE(TestSupport::pixel(*box, 30, 30), clBlack);
    }

    void drawingBeforeTheFirstShowCoversTheWholeBox() {
        QWidget window;
        auto* box = new TPaintBox(&window);
        box->setGeometry(8, 16, 345, 377); // hidden: its resize event is still pending
        box->Canvas().Brush.Color = clWhite;
        box->Canvas().Rectangle(0, 0, 345, 377);
        QCOMPARE(TestSupport::pixel(*box, 300, 300), clWhite);
        QCOMPARE(TestSupport::pixel(*box, 344, 376), clBlack);
    }

    void aRepaintTheSystemAsksForRunsThePaintHandler() {
        QWidget window;
        window.resize(200, 200);
        auto* box = new TPaintBox(&window);
        box->setGeometry(0, 0, 100, 100);
        QList<TFont> fontsAtPaint;
        QList<QColor> brushesAtPaint;
        box->OnPaint = [&] {
            fontsAtPaint << box->Canvas().Font;
            brushesAtPaint << box->Canvas().Brush.Color;
            box->Canvas().Brush.Color = clBlack;
            box->Canvas().Rectangle(0, 0, 100, 100);
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!fontsAtPaint.isEmpty());

        // Outside a paint the canvas keeps what the last drawing set ...
        box->Canvas().Font.Name = QStringLiteral("Courier");
        box->Canvas().Font.Size = 37;
        box->Canvas().Brush.Color = clWhite;
        fontsAtPaint.clear();
        brushesAtPaint.clear();
        // ... and an uncovering gives it the paint box's own font and colour again.
        auto* cover = new QWidget(&window);
        cover->setGeometry(0, 0, 50, 50);
        cover->show();
        cover->hide();
        QTRY_VERIFY(!fontsAtPaint.isEmpty());
        QCOMPARE(fontsAtPaint.first(), box->PaintFont);
        QCOMPARE(brushesAtPaint.first(), box->Color);
        QCOMPARE(onScreen(*box, 10, 10), clBlack);
    }
};

QTEST_MAIN(TestPaintBox)
#include "tst_paintbox.moc"
