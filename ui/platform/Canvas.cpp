/*
 * Draws shapes and text into a QImage it does not own and tells a handler which area was touched.
 * Brush, Font and PenPos are read at each call, so they must be set beforehand. Each operation
 * closes its painter before it reports, so the handler runs when the image is no longer being
 * painted on.
 */
#include "platform/Canvas.h"

#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <utility>

namespace {
const QColor kPenColor = clBlack;

// Accepts corners in either order and turns exclusive right and bottom edges into QRect's
// inclusive ones: (10, 10, 0, 0) covers pixels 0 to 9 each way. Equal coordinates give an empty
// box, which the callers skip.
QRect normalized(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}
} // namespace

QFont TFont::toQFont() const {
    QFont font = MakeFont(Name, Size, Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

TCanvas::TCanvas(QImage* target) : m_target(target) {}

void TCanvas::changed(const QRect& rect) {
    if (m_changed && !rect.isEmpty())
        m_changed(rect);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect box = normalized(x1, y1, x2, y2);
    if (box.isEmpty() || !m_target)
        return;
    {
        QPainter p(m_target);
        p.fillRect(box, Brush.Color);
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), kPenColor);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), kPenColor);
        p.fillRect(QRect(box.left(), box.top(), 1, box.height()), kPenColor);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height()), kPenColor);
    }
    changed(box);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const QRect box = normalized(x1, y1, x2, y2);
    if (box.isEmpty() || !m_target)
        return;
    {
        QPainter p(m_target);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kPenColor, 1));
        p.setBrush(Brush.Color);
        // An aliased outline covers both edges of the rectangle it is given.
        p.drawEllipse(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
    }
    changed(box);
}

void TCanvas::MoveTo(int x, int y) {
    PenPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = PenPos;
    // The pen moves even when nothing is drawn, so a chain of lines continues from the right
    // place.
    PenPos = QPoint(x, y);
    if (!m_target || from == PenPos)
        return;
    // Bresenham, leaving out the end point as the old line drawing did.
    int cx = from.x(), cy = from.y();
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    // dy is zero or negative, so err weighs both axes at once. From (0, 0) to (3, 1) err starts at
    // 2 and the pixels set are (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    {
        QPainter p(m_target);
        while (cx != x || cy != y) {
            p.fillRect(QRect(cx, cy, 1, 1), kPenColor);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                cx += sx;
            }
            if (e2 <= dx) {
                err += dx;
                cy += sy;
            }
        }
    }
    changed(QRect(from, PenPos).normalized().adjusted(0, 0, 1, 1));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFont font = Font.toQFont();
    const QFontMetrics metrics(font);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (m_target) {
        QPainter p(m_target);
        p.fillRect(cell, Brush.Color);
        p.setFont(font);
        p.setPen(Font.Color);
        // drawText wants the baseline, while y is the top of the cell.
        p.drawText(x, y + metrics.ascent(), text);
    }
    PenPos = QPoint(x + cell.width(), y);
    changed(cell);
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(Font.toQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const {
    // The font's line height serves for any text and matches the cell TextOut fills.
    Q_UNUSED(text);
    return QFontMetrics(Font.toQFont()).height();
}
