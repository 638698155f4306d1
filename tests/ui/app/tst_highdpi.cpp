// The window on a scaled screen: the layout and every drawing rule stay in
// logical pixels, while the work area's image has the screen's pixel density.
//
// The scale has to be set before the application exists, so this test has its
// own main(): it runs at 2x, or at the scale given as "--scale <factor>".
#include "TestSupport.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

qreal g_scale = 2.0;

int devicePixels(int logical) {
    return qRound(logical * g_scale);
}

// A run of device pixels in one row.
struct Span {
    int first = -1, last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};

// Bounding box of the pixels of `colour` in a device-pixel rectangle.
QRect boundsOf(const QImage& image, const QRect& area, const QColor& colour) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The "#" of the preview (17 points, bold Courier) as a screen at 96 dpi
// without scaling shows it.
QRect referenceGlyphBounds() {
    const QFont font = [] {
        QFont f = MakeFont(QStringLiteral("Courier"), 17, true);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(u'#'), metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(0, metrics.ascent(), QStringLiteral("#"));
    }
    return boundsOf(image, image.rect(), Qt::white);
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), g_scale);
    }

    void layoutStaysInLogicalPixels_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("work area panel") << "gbGraph" << QRect(272, 8, 361, 401);
        QTest::newRow("work area") << "pbGraph" << QRect(8, 16, 345, 377);
        QTest::newRow("form panel") << "gbMenu1" << QRect(8, 8, 257, 89);
        QTest::newRow("next") << "btOk1" << QRect(32, 48, 89, 33);
        QTest::newRow("question strip") << "gbMenu3" << QRect(272, 408, 361, 49);
        QTest::newRow("no") << "btClose3" << QRect(256, 16, 89, 25);
        QTest::newRow("confidence") << "cbPaEx8" << QRect(168, 368, 81, 24);
        QTest::newRow("centre window box") << "ckbPaEx3" << QRect(176, 24, 17, 17);
        QTest::newRow("first subject") << "edM81" << QRect(152, 16, 33, 24);
    }
    void layoutStaysInLogicalPixels() {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        TestSupport::FormFixture fx;
        fx.show();
        QCOMPARE(fx.form->size(), QSize(TfmForm::kClientWidth, TfmForm::kClientHeight));
        QCOMPARE(fx.form->devicePixelRatioF(), g_scale);
        auto* widget = fx.form->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    // The drawing code measures the work area in logical pixels; its image
    // holds every logical pixel at the screen's density.
    void workAreaImageHasTheScreensDensity() {
        TestSupport::FormFixture fx;
        fx.show();
        TPaintBox& box = *fx.f().pbGraph;
        QCOMPARE(box.Width(), 345);
        QCOMPARE(box.Height(), 377);
        QCOMPARE(box.image().size(), QSize(devicePixels(345), devicePixels(377)));
        QCOMPARE(box.image().devicePixelRatio(), g_scale);
        if (g_scale == 2.0)
            QCOMPARE(box.image().size(), QSize(690, 754));
    }

    // The preview as the drawing rules give it, read back in logical pixels.
    void previewPixelsInLogicalCoordinates_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black field") << QPoint(0, 0) << clBlack;
        QTest::newRow("field below window") << QPoint(172, 300) << clBlack;
        QTest::newRow("window outline left") << QPoint(86, 150) << clBlack;
        QTest::newRow("inside left edge") << QPoint(87, 150) << clWhite;
        QTest::newRow("window outline top") << QPoint(150, 94) << clBlack;
        QTest::newRow("inside top edge") << QPoint(150, 95) << clWhite;
        QTest::newRow("outline at right, exclusive") << QPoint(258, 150) << clBlack;
        QTest::newRow("inside right edge") << QPoint(257, 150) << clWhite;
        QTest::newRow("outline at bottom, exclusive") << QPoint(150, 282) << clBlack;
        QTest::newRow("inside bottom edge") << QPoint(150, 281) << clWhite;
    }
    void previewPixelsInLogicalCoordinates() {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        TestSupport::FormFixture fx;
        fx.show();
        QCOMPARE(TestSupport::pixel(*fx.f().pbGraph, at.x(), at.y()), colour);
    }

    // A one-pixel line of the canvas covers one logical pixel: as many device
    // pixels as the ratio gives, no fewer.
    void outlineIsOneLogicalPixelWide() {
        TestSupport::FormFixture fx;
        fx.show();
        TPaintBox& box = *fx.f().pbGraph;
        TCanvas& canvas = box.Canvas();
        canvas.Brush.Color = clWhite;
        canvas.Rectangle(0, 0, 345, 377);
        canvas.Rectangle(100, 100, 200, 200);
        const QImage& image = box.image();
        const int row = devicePixels(150);
        Span left;
        for (int x = devicePixels(95); x < devicePixels(110); ++x)
            if (image.pixelColor(x, row) == clBlack) {
                if (left.first < 0)
                    left.first = x;
                left.last = x;
            }
        QCOMPARE(left.first, devicePixels(100));
        QVERIFY2(left.width() >= int(std::floor(g_scale)) &&
                     left.width() <= int(std::ceil(g_scale)),
                 qPrintable(QString::number(left.width())));
        if (g_scale == std::floor(g_scale))
            QCOMPARE(left.width(), int(g_scale));
        // Right and bottom stay exclusive in logical pixels.
        QCOMPARE(TestSupport::pixel(box, 199, 150), clBlack);
        QCOMPARE(TestSupport::pixel(box, 198, 150), clWhite);
        QCOMPARE(TestSupport::pixel(box, 200, 150), clWhite);
        QCOMPARE(TestSupport::pixel(box, 150, 199), clBlack);
        QCOMPARE(TestSupport::pixel(box, 150, 200), clWhite);
    }

    // The symbol is rendered at the screen's resolution, not enlarged from a
    // coarse one: its glyph spans the ratio times the unscaled glyph.
    void symbolIsDrawnAtTheHigherResolution() {
        TestSupport::FormFixture fx;
        fx.show();
        TPaintBox& box = *fx.f().pbGraph;
        const QRect reference = referenceGlyphBounds();
        QVERIFY(!reference.isEmpty());
        // The "#" sits in its black cell inside the white centre window.
        // The window's inside, (87, 95)-(258, 282), less a margin.
        const QRect window(QPoint(devicePixels(89), devicePixels(97)),
                           QPoint(devicePixels(256), devicePixels(280)));
        const QRect cell = boundsOf(box.image(), window, clBlack);
        QVERIFY(!cell.isEmpty());
        const QRect inCell = boundsOf(box.image(), cell.adjusted(1, 1, -1, -1), clWhite);
        QVERIFY(!inCell.isEmpty());
        const auto near = [](int actual, qreal expected) {
            return std::abs(actual - expected) <= 2.0 + g_scale;
        };
        QVERIFY2(near(inCell.width(), reference.width() * g_scale),
                 qPrintable(QStringLiteral("%1 vs %2").arg(inCell.width()).arg(reference.width())));
        QVERIFY2(
            near(inCell.height(), reference.height() * g_scale),
            qPrintable(QStringLiteral("%1 vs %2").arg(inCell.height()).arg(reference.height())));
        // And the image is not a blown-up coarse one: some edge of the glyph
        // changes colour at a device pixel that does not start a logical one.
        if (g_scale == 2.0) {
            bool oddEdge = false;
            for (int y = inCell.top(); y <= inCell.bottom() && !oddEdge; ++y)
                for (int x = inCell.left() + 1; x <= inCell.right() && !oddEdge; ++x)
                    oddEdge = x % 2 == 1 &&
                              box.image().pixelColor(x, y) != box.image().pixelColor(x - 1, y);
            QVERIFY(oddEdge);
        }
    }

    // What the window shows of the work area is its image, pixel for pixel.
    void windowShowsTheImageUnscaled() {
        TestSupport::FormFixture fx;
        fx.show();
        const QImage shown = fx.form->grab().toImage();
        QCOMPARE(shown.size(),
                 QSize(devicePixels(TfmForm::kClientWidth), devicePixels(TfmForm::kClientHeight)));
        const QImage& image = fx.f().pbGraph->image();
        const QPoint origin = fx.f().pbGraph->mapTo(fx.form.get(), QPoint(0, 0));
        QCOMPARE(origin, QPoint(280, 24));
        const QImage part =
            shown.copy(QRect(origin * g_scale, image.size())).convertToFormat(image.format());
        QCOMPARE(part.size(), image.size());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += part.pixel(x, y) != image.pixel(x, y);
        QCOMPARE(differing, 0);
    }
};

int main(int argc, char** argv) {
    QStringList passOn;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--scale" && i + 1 < argc)
            g_scale = QByteArray(argv[++i]).toDouble();
        else
            passOn << QString::fromLocal8Bit(argv[i]);
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(g_scale));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, passOn);
}

#include "tst_highdpi.moc"
