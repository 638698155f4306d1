// The paint box's timed pictures on a real X server: each edge is one copy
// request, and what the window shows is what the box's image holds.
#include "TestSupport.h"

#include "platform/PaintBox.h"
#include "platform/QtDisplay.h"
#include "present/PicturePresenter.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

namespace {
const QColor kFill(20, 160, 40);
const QColor kPreview(200, 200, 0);
const QColor kCover(220, 0, 0);
const QColor kSibling(0, 90, 200);

xcb_connection_t* toolkit() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The sequence numbers of a request sent now on the toolkit's connection and
// on the one pictures go through: the difference of two is the number of
// requests sent in between, plus one.
struct Sequence {
    unsigned int toolkit = 0;
    unsigned int pictures = 0;
};
unsigned int sequenceOn(xcb_connection_t* c) {
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c);
    xcb_discard_reply(c, cookie.sequence);
    return cookie.sequence;
}
Sequence probe(PicturePresenter& presenter) {
    return {sequenceOn(toolkit()), sequenceOn(presenter.Connection())};
}
// Requests sent between two probes (on each connection).
Sequence sentBetween(Sequence before, Sequence after) {
    return {after.toolkit - before.toolkit - 1, after.pictures - before.pictures - 1};
}

// What the screen shows of a widget, read back from the X server.
QImage onScreen(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return widget.screen()
        ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QColor screenPixel(const QWidget& widget, int x, int y) {
    const QPoint at = widget.mapToGlobal(QPoint(x, y));
    return widget.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The widget's pixels as the X server holds them in its window, read on a
// connection of the test's own: what the server has done, whatever the
// toolkit's and the pictures' connections may still hold back.
QImage serverPixels(xcb_connection_t* c, const QWidget& widget) {
    const QWidget& top = *widget.window();
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint at = (QPointF(widget.mapTo(&top, QPoint(0, 0))) * ratio).toPoint();
    const QSize size = (QSizeF(widget.size()) * ratio).toSize();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(top.winId()),
                      static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                      static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    // 32 bits a pixel (the only windows pictures are shown on), rows unpadded.
    QImage pixels;
    if (xcb_get_image_data_length(reply) == size.width() * size.height() * 4)
        pixels = QImage(xcb_get_image_data(reply), size.width(), size.height(), size.width() * 4,
                        QImage::Format_RGB32)
                     .copy();
    std::free(reply);
    return pixels;
}

QImage rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

struct Window {
    QWidget window;
    TPaintBox* box;
    // Shows the box's pictures through the X server.
    PicturePresenter* presenter;
    Window() {
        window.setWindowFlag(Qt::X11BypassWindowManagerHint);
        window.setGeometry(40, 40, 400, 420);
        box = new TPaintBox(&window);
        presenter = &PicturePresenter::Of(*box);
        box->setGeometry(8, 16, 345, 377);
        box->OnPaint = [this] {
            box->Canvas().Brush.Color = kPreview;
            box->Canvas().Rectangle(0, 0, 345, 377);
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(screenPixel(*box, 100, 100), kPreview);
    }
    void drawStimulusAhead() {
        const TPaintBox::DrawAhead ahead(*box);
        box->Canvas().Brush.Color = clBlack;
        box->Canvas().Rectangle(0, 0, 345, 377);
        box->Canvas().Brush.Color = kFill;
        box->Canvas().Rectangle(86, 94, 259, 283);
    }
};
} // namespace

class TestPaintBoxOnX11 : public QObject {
    Q_OBJECT
    xcb_connection_t* m_reader = nullptr;

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs the X11 platform");
        TPaintBox box;
        QVERIFY(PicturePresenter(box).Connection());
        m_reader = QtDisplay::Connect();
        QVERIFY(m_reader && !xcb_connection_has_error(m_reader));
    }
    void cleanupTestCase() {
        if (m_reader)
            xcb_disconnect(m_reader);
    }

    void eachEdgeIsOneCopyAndTheWindowShowsTheImage() {
        Window w;
        TPaintBox& box = *w.box;
        w.drawStimulusAhead();
        // Nothing drawn ahead is on screen yet.
        QCOMPARE(screenPixel(box, 100, 100), kPreview);
        box.ShowBlank(); // the black rectangle first; the blank picture is made here

        const Sequence beforeOnset = probe(*w.presenter);
        const auto beforeOnsetClock = std::chrono::steady_clock::now();
        const auto onset = box.ShowAhead();
        const auto afterOnsetClock = std::chrono::steady_clock::now();
        // The moment given is this call's, and by then the server has the picture.
        const QImage atOnset = serverPixels(m_reader, box);
        const Sequence onsetSent = sentBetween(beforeOnset, probe(*w.presenter));
        QVERIFY(onset >= beforeOnsetClock);
        QVERIFY(onset <= afterOnsetClock);
        QVERIFY(box.LastShown() >= beforeOnsetClock && box.LastShown() <= afterOnsetClock);
        QCOMPARE(atOnset, rgb32(box.image()));
        QCOMPARE(atOnset.pixelColor(100, 100), kFill);
        QCOMPARE(onsetSent.pictures, 2u); // the copy and the round trip
        QCOMPARE(onsetSent.toolkit, 0u);
        QVERIFY(box.LastShownByServer());
        QCOMPARE(onScreen(box), box.image());
        QCOMPARE(TestSupport::pixel(box, 100, 100), kFill);

        box.ReadyBlank();
        const Sequence beforeBlank = probe(*w.presenter);
        const auto beforeBlankClock = std::chrono::steady_clock::now();
        const auto blank = box.ShowBlank();
        const auto afterBlankClock = std::chrono::steady_clock::now();
        const QImage atBlank = serverPixels(m_reader, box);
        const Sequence blankSent = sentBetween(beforeBlank, probe(*w.presenter));
        QVERIFY(blank >= beforeBlankClock);
        QVERIFY(blank <= afterBlankClock);
        QVERIFY(box.LastShown() >= beforeBlankClock && box.LastShown() <= afterBlankClock);
        QCOMPARE(atBlank, rgb32(box.image()));
        QCOMPARE(atBlank.pixelColor(100, 100), clBlack);
        QCOMPARE(blankSent.pictures, 2u);
        QCOMPARE(blankSent.toolkit, 0u);
        QCOMPARE(onScreen(box), box.image());
        QCOMPARE(TestSupport::pixel(box, 100, 100), clBlack);
    }

    // Every connection of the program's own goes to the display the toolkit
    // opened, whatever DISPLAY says (run once more with -display and a
    // DISPLAY that nobody serves; here DISPLAY changes after start-up).
    void picturesGoToTheToolkitsDisplay() {
        const QByteArray display = qgetenv("DISPLAY");
        const auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
        qputenv("DISPLAY", ":199");
        QVERIFY(!QtDisplay::Name().isEmpty());
        QVERIFY(QtDisplay::Name() != ":199");
        Window w;
        TPaintBox& box = *w.box;
        w.drawStimulusAhead();
        box.ShowBlank();
        box.ShowAhead();
        QVERIFY(w.presenter->Connection());
        QVERIFY(box.LastShownByServer());
        QCOMPARE(serverPixels(m_reader, box).pixelColor(100, 100), kFill);
    }

    // The toolkit keeps a copy of the window that it puts back when the window
    // is uncovered; it must hold the blank too, not the picture before it.
    void anUncoveredWindowShowsTheBlankAgain() {
        Window w;
        TPaintBox& box = *w.box;
        w.drawStimulusAhead();
        box.ShowBlank();
        box.ShowAhead();
        box.ReadyBlank();
        box.ShowBlank();

        QWidget cover;
        cover.setWindowFlags(Qt::ToolTip | Qt::X11BypassWindowManagerHint);
        cover.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kCover);
        cover.setPalette(palette);
        cover.setGeometry(QRect(box.mapToGlobal(QPoint(50, 50)), QSize(250, 250)));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_COMPARE(screenPixel(box, 100, 100), kCover);
        cover.hide();
        QTRY_VERIFY(screenPixel(box, 100, 100) != kCover);
        QCOMPARE(screenPixel(box, 100, 100), clBlack);
        QCOMPARE(onScreen(box), box.image());
    }

    // A control over the box (as the results grid lies over the work area)
    // stays in front of a picture copied onto the window.
    void aPictureLeavesWhatLiesOverTheBoxAlone() {
        Window w;
        TPaintBox& box = *w.box;
        auto* sibling = new QWidget(&w.window);
        sibling->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kSibling);
        sibling->setPalette(palette);
        sibling->setGeometry(8 + 120, 16 + 150, 60, 40);
        sibling->show();
        sibling->raise();
        QTRY_COMPARE(screenPixel(*sibling, 5, 5), kSibling);

        w.drawStimulusAhead();
        box.ShowBlank();
        box.ShowAhead();
        QVERIFY(box.LastShownByServer());
        QCOMPARE(screenPixel(box, 100, 100), kFill);
        QCOMPARE(screenPixel(*sibling, 5, 5), kSibling);
        QCOMPARE(screenPixel(*sibling, 55, 35), kSibling);
        box.ReadyBlank();
        box.ShowBlank();
        QCOMPARE(screenPixel(box, 100, 100), clBlack);
        QCOMPARE(screenPixel(*sibling, 5, 5), kSibling);
    }
};

QTEST_MAIN(TestPaintBoxOnX11)
#include "tst_paintbox_x11.moc"
