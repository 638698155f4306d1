// The report's pages: text and tables run down A4 pages of a PDF.

#include "report/ReportSheet.h"

#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>

// An inch is 25.4 mm, so 7 mm is about 82.7 dots.
double ReportMm(double millimetres) {
    return millimetres * kReportDotsPerInch / 25.4;
}

QFont ReportFont(double points, bool bold) {
    // The window's plain face, which the package makes sure is there.
    QFont font(ResolveFontFamily(QStringLiteral("System")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The text area stops 7 mm above the bottom and the footer starts 4 mm above it, so running text
// cannot reach it. The first footer is drawn here because newPage draws those of later pages only.
ReportSheet::ReportSheet(QPdfWriter& writer, QPainter& painter, const QString& footer)
    : m_writer(writer), m_painter(painter), m_width(writer.width()),
      m_height(writer.height() - ReportMm(7)), m_footer(footer) {
    drawFooter();
}

void ReportSheet::need(double height) {
    // At the top of a page nothing is gained by another one, so a block taller than a page starts
    // there instead of leaving a blank page behind.
    if (m_y > 0 && m_y + height > m_height)
        newPage();
}

void ReportSheet::newPage() {
    m_writer.newPage();
    m_y = 0;
    // Counted before the footer is drawn, which prints m_page.
    ++m_page;
    drawFooter();
}

double ReportSheet::textHeight(const QFont& font, const QString& text, double width) {
    m_painter.setFont(font);
    // The height of 1e7 is in effect unlimited, so only the width wraps the text. The flags are
    // those of drawText, which makes the measured height match the drawn one.
    return m_painter.boundingRect(QRectF(0, 0, width, 1e7), kFlags, text).height();
}

double ReportSheet::drawText(const QFont& font, const QString& text, double x, double y,
                             double width) {
    m_painter.setFont(font);
    QRectF taken;
    m_painter.drawText(QRectF(x, y, width, 1e7), kFlags, text, &taken);
    return taken.height();
}

void ReportSheet::paragraph(const QFont& font, const QString& text, double indent) {
    const double w = m_width - indent;
    // Must come before m_y is read below, since it may start a new page and set m_y back to 0.
    need(textHeight(font, text, w));
    m_y += drawText(font, text, indent, m_y, w);
}

void ReportSheet::heading(const QString& text) {
    const QFont font = ReportFont(10, true);
    // A heading keeps at least a few lines of what follows on its page.
    need(textHeight(font, text, m_width) + ReportMm(14));
    m_y += ReportMm(2.5);
    m_y += drawText(font, text, 0, m_y, m_width);
    m_y += ReportMm(1);
}

void ReportSheet::table(const QList<QStringList>& rows, double x, double width, double points,
                        bool mayBreak) {
    if (rows.isEmpty())
        return;
    const Layout t = layoutTable(rows, width, points);
    for (int r = 0; r < rows.size(); ++r) {
        // Tested row by row, so a row is not split between pages. When the first row itself moves
        // to a new page, it is drawn once, by the loop. With mayBreak false the rows run on
        // regardless, and the caller has to reserve tableHeight first.
        if (mayBreak && m_y > 0 && m_y + t.rowHeight > m_height) {
            newPage();
            if (r > 0)
                drawRow(t, rows.front(), x, true);
        }
        drawRow(t, rows[r], x, r == 0);
    }
}

double ReportSheet::tableHeight(const QList<QStringList>& rows, double width, double points) {
    return rows.isEmpty() ? 0 : layoutTable(rows, width, points).rowHeight * rows.size();
}

ReportSheet::Layout ReportSheet::layoutTable(const QList<QStringList>& rows, double width,
                                             double points) {
    int columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    Layout t;
    // Tries half a point less each time, 8, 7.5, 7 and so on, and stops at 5 even if the table is
    // still too wide.
    for (double size = points;; size -= 0.5) {
        t.font = ReportFont(size);
        t.headerFont = ReportFont(size, true);
        const QFontMetricsF plain(t.font, &m_writer);
        const QFontMetricsF bold(t.headerFont, &m_writer);
        const double pad = plain.averageCharWidth();
        t.pad = pad;
        t.widths = QList<double>(columns, 0.0);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                // The same choice of bold as in drawRow; if they differed, texts could outgrow
                // their columns.
                const QFontMetricsF& m = r == 0 || c == 0 ? bold : plain;
                t.widths[c] = std::max(t.widths[c], m.horizontalAdvance(rows[r][c]) + 2 * pad);
            }
        double total = 0;
        for (const double w : t.widths)
            total += w;
        t.rowHeight = plain.height() * 1.35;
        if (total <= width || size <= 5) {
            // What is left is shared out, so the table spans its width
            // when it is a wide one and stays compact when it is narrow.
            const double spare = std::max(0.0, std::min(width - total, total * 0.6));
            // In a width of 2000, columns totalling 1000 gain 600 and end at 1600, while columns
            // totalling 1500 gain 500 and fill it. A table that is too wide gains nothing.
            for (double& w : t.widths)
                w += spare / columns;
            return t;
        }
    }
}

void ReportSheet::drawRow(const Layout& t, const QStringList& row, double x, bool header) {
    QPainter& p = m_painter;
    double cx = x;
    // Goes by the columns, not the row's cells, so a short row ends in blank cells and its line
    // still spans the table.
    for (int c = 0; c < t.widths.size(); ++c) {
        const QRectF cell(cx, m_y, t.widths[c], t.rowHeight);
        if (c < row.size()) {
            p.setFont(header || c == 0 ? t.headerFont : t.font);
            // Captions down the first column read from the left.
            if (c == 0 && !header)
                p.drawText(cell.adjusted(t.pad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row[c]);
            else
                p.drawText(cell, Qt::AlignCenter, row[c]);
        }
        cx += t.widths[c];
    }
    p.save();
    p.setPen(QPen(Qt::black, header ? ReportMm(0.25) : ReportMm(0.1)));
    p.drawLine(QPointF(x, m_y + t.rowHeight), QPointF(cx, m_y + t.rowHeight));
    p.restore();
    m_y += t.rowHeight;
}

void ReportSheet::drawFooter() {
    const QFont font = ReportFont(7);
    const QString text =
        m_footer + QCoreApplication::translate("ReportSheet", " · стр. %1").arg(m_page);
    drawText(font, text, 0, m_writer.height() - ReportMm(4), m_width);
}
