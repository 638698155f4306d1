#include "platform/PaintBox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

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

void TPaintBox::flush(const QRect& logicalRect) {
    if (m_inPaintHandler || !isVisible())
        return;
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
