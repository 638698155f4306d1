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

// A repaint hands the pixels to the window system but only queues them: on X11
// the request may still sit in the connection's buffer or in the server's
// queue. A round trip returns once the server has carried out every earlier
// request, that is once the pixels are in the frame buffer.
void syncWindowSystem() {
#ifdef PERCEPTION_HAVE_XCB
    // Only the xcb platform's connection draws; others (offscreen) may offer
    // the interface without one.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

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
    m_box.flush(rect);
    if (m_box.isVisible() && !m_box.m_inPaintHandler)
        syncWindowSystem();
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
