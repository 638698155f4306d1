#include "platform/PaintBox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#ifdef PERCEPTION_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef PERCEPTION_HAVE_XCB
// The X connection pictures go through; none on other platforms (offscreen may
// offer the interface without one).
xcb_connection_t* xcbConnection() {
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.setChangeHandler([this](const QRect& rect) { flush(rect); });
    ensureImage();
}

void TPaintBox::ensureImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (m_image.size() == pixels && qFuzzyCompare(m_image.devicePixelRatio(), ratio))
        return;
    QImage fresh(pixels, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(Color);
    if (!m_image.isNull()) {
        QPainter p(&fresh);
        p.drawImage(0, 0, m_image);
    }
    m_image = fresh;
    m_canvas.setTarget(&m_image);
}

TPaintBox::FlushBatch::FlushBatch(TPaintBox& box) : m_box(box) {
    ++m_box.m_batchDepth;
}

TPaintBox::FlushBatch::~FlushBatch() {
    if (--m_box.m_batchDepth > 0)
        return;
    const QRect rect = m_box.m_batchRect;
    m_box.m_batchRect = QRect();
    if (rect.isEmpty())
        return;
    const auto start = std::chrono::steady_clock::now();
    m_box.flush(rect);
    // A repaint hands the pixels to the window system but may leave them
    // queued: on X11 in the connection's buffer, then in the server's queue.
    // Send them now (that is when they appear, give or take the server's
    // reaction), then wait for a round trip, which returns once the server has
    // carried out every earlier request: the pixels are in the frame buffer.
    // The time they were sent is kept, not the reply's, which a busy machine
    // may hand back late.
#ifdef PERCEPTION_HAVE_XCB
    xcb_connection_t* connection =
        m_box.isVisible() && !m_box.m_inPaintHandler ? xcbConnection() : nullptr;
    if (connection)
        xcb_flush(connection);
#endif
    m_box.m_lastBatchSent = std::chrono::steady_clock::now();
    m_box.m_lastBatchFlush = m_box.m_lastBatchSent - start;
#ifdef PERCEPTION_HAVE_XCB
    if (connection)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

void TPaintBox::flush(const QRect& logicalRect) {
    if (m_inPaintHandler || !isVisible())
        return;
    if (m_batchDepth > 0) {
        m_batchRect |= logicalRect;
        return;
    }
    m_flushing = true;
    m_flushRect = logicalRect;
    repaint(logicalRect);
    m_flushing = false;
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    ensureImage();
    if (m_flushing) {
        // A flush may carry along damage the window system reported meanwhile;
        // that part still needs the paint handler, so ask for it again.
        const QRegion pending = event->region().subtracted(m_flushRect);
        if (!pending.isEmpty())
            update(pending);
    } else if (OnPaint) {
        m_canvas.Font = PaintFont;
        m_canvas.Brush.Color = Color;
        m_inPaintHandler = true;
        OnPaint();
        m_inPaintHandler = false;
    }
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r, m_image,
                    QRectF(QPointF(r.topLeft()) * m_image.devicePixelRatio(),
                           QSizeF(r.size()) * m_image.devicePixelRatio()));
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureImage();
}

bool TPaintBox::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        ensureImage();
        update();
    }
    return QWidget::event(event);
}
