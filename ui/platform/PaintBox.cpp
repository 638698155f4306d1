#include "platform/PaintBox.h"

#include "platform/QtDisplay.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstring>

QRect DifferingArea(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32)
        return b.rect();
    int top = -1, bottom = -1, left = b.width(), right = -1;
    const auto bytes = std::size_t(b.width()) * 4;
    for (int y = 0; y < b.height(); ++y) {
        const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
        if (std::memcmp(rowA, rowB, bytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        while (x < left && rowA[x] == rowB[x])
            ++x;
        left = std::min(left, x);
        x = b.width() - 1;
        while (x > right && rowA[x] == rowB[x])
            --x;
        right = std::max(right, x);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.setChangeHandler([this](const QRect& rect) { flush(rect); });
    ensureImage();
}

TPaintBox::~TPaintBox() {
    // A presenter the box owns goes first, while the box is whole.
    if (auto* owned = dynamic_cast<QObject*>(m_presenting); owned && owned->parent() == this)
        delete owned;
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
    if (!m_drawingAhead)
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
    // A repaint hands the pixels to the window system but may leave them
    // queued: on X11 in the connection's buffer, then in the server's queue.
    // Send them now and wait for a round trip, which returns once the server
    // has carried out every earlier request: the pixels are in the frame buffer.
    if (m_box.isVisible() && !m_box.m_inPaintHandler)
        QtDisplay::RoundTrip(QtDisplay::ToolkitConnection());
}

TPaintBox::DrawAhead::DrawAhead(TPaintBox& box) : m_box(box) {
    m_box.ensureImage();
    m_box.m_ahead = m_box.m_image.copy();
    m_box.m_ahead.setDevicePixelRatio(m_box.m_image.devicePixelRatio());
    m_box.m_drawingAhead = true;
    m_box.m_canvas.setTarget(&m_box.m_ahead);
}

TPaintBox::DrawAhead::~DrawAhead() {
    m_box.m_drawingAhead = false;
    m_box.m_canvas.setTarget(&m_box.m_image);
    // The upload is the slow part; done now, showing the picture is one copy.
    if (m_box.m_presenting)
        m_box.m_presenting->AheadDrawn(m_box);
}

const QImage& TPaintBox::BlankImage() {
    ensureImage();
    if (m_blank.size() != m_image.size() ||
        m_blank.devicePixelRatio() != m_image.devicePixelRatio()) {
        m_blank = QImage(m_image.size(), QImage::Format_RGB32);
        m_blank.setDevicePixelRatio(m_image.devicePixelRatio());
        m_blank.fill(clBlack);
    }
    return m_blank;
}

TPaintBox::Clock::time_point TPaintBox::ShowAhead() {
    return m_presenting ? m_presenting->ShowAhead(*this) : ShowThroughToolkit(m_ahead);
}

TPaintBox::Clock::time_point TPaintBox::ShowBlank() {
    return m_presenting ? m_presenting->ShowBlank(*this) : ShowThroughToolkit(BlankImage());
}

void TPaintBox::ReadyBlank() {
    if (m_presenting)
        m_presenting->ReadyBlank(*this);
}

bool TPaintBox::CanShowOnWindow() const {
    const QWindow* window = this->window()->windowHandle();
    return isVisible() && !m_inPaintHandler && window && window->isExposed();
}

TPaintBox::Clock::time_point TPaintBox::ShowThroughToolkit(const QImage& picture) {
    m_image = picture;
    m_lastShownByServer = false;
    {
        const FlushBatch batch(*this);
        m_batchRect = rect();
    }
    m_lastShown = Clock::now();
    return m_lastShown;
}

void TPaintBox::TakeShown(const QImage& picture, Clock::time_point at, Clock::time_point sent) {
    m_image = picture;
    m_lastShown = at;
    m_lastSent = sent;
    m_lastShownByServer = true;
    // The toolkit's own copy of the window still holds the old picture and
    // would bring it back when the window is uncovered; give it the new
    // one, later, since the pixels on screen do not change.
    QMetaObject::invokeMethod(this, &TPaintBox::RefreshWindow, Qt::QueuedConnection);
}

void TPaintBox::RefreshWindow() {
    const FlushBatch batch(*this);
    flush(rect());
}

void TPaintBox::TakeLanded(const QImage& picture) {
    m_image = picture;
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
    // A picture that reached the screen meanwhile (a blank already there) is
    // not to be painted over with the one before it.
    if (m_presenting && !m_inPaintHandler)
        m_presenting->BeforeRepaint(*this);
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
