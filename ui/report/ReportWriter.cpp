/*
 * Lays a report content out as a PDF and writes it to a file. WriteReport opens the file, sets up
 * the page and hands a Sheet to drawReport, which goes through the content from title to
 * exposures. The Sheet holds the vertical position that each block moves down, and starts new
 * pages. Small helpers turn fits, exposures and parameters into rows of text, which Sheet::table
 * measures and draws. The file is committed after the painter has ended, and a failure comes back
 * as a message for the user.
 */
#include "report/ReportWriter.h"

#include "platform/Conversions.h"
#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Used both by mm() and for the writer's resolution; the two must agree, or lengths in millimetres
// would come out wrong on paper.
constexpr int kDotsPerInch = 300;
constexpr double kMarginMm = 15;

// The 15 mm margin, for one, is about 177 dots.
double mm(double millimetres) {
    return millimetres * kDotsPerInch / 25.4;
}

QFont reportFont(double points, bool bold = false) {
    // The window's plain face, which the package makes sure is there.
    QFont font(ResolveFontFamily(QStringLiteral("System")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Runs of text and tables down the pages; a block that does not fit on
// what is left of a page starts the next one.
class Sheet {
public:
    // Width and height are read once, so the writer needs its resolution and page layout before a
    // Sheet is made. They measure the area inside the margins, where 0, 0 is the top left corner.
    Sheet(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer), m_painter(painter), m_width(writer.width()), m_height(writer.height()) {
    }

    double width() const { return m_width; }
    double y() const { return m_y; }
    // Moves down without a page check; callers reserve the room with need() where it matters.
    void skip(double height) { m_y += height; }

    // Starts a new page unless the height fits below what is drawn.
    void need(double height) {
        // The test of m_y keeps a block taller than a whole page from leaving an empty page before
        // it: at the top it is drawn where it is.
        if (m_y > 0 && m_y + height > m_height)
            newPage();
    }
    void newPage() {
        m_writer.newPage();
        m_y = 0;
    }

    double textHeight(const QFont& font, const QString& text, double width) {
        m_painter.setFont(font);
        // Measures with the flags and the practically endless height that drawText uses, so both
        // wrap the text alike and the room reserved is the room taken.
        return m_painter.boundingRect(QRectF(0, 0, width, 1e7), kFlags, text).height();
    }
    // At x, y of the current page; returns the height taken.
    double drawText(const QFont& font, const QString& text, double x, double y, double width) {
        m_painter.setFont(font);
        QRectF taken;
        m_painter.drawText(QRectF(x, y, width, 1e7), kFlags, text, &taken);
        return taken.height();
    }
    // A paragraph across the page.
    void paragraph(const QFont& font, const QString& text, double indent = 0) {
        const double w = m_width - indent;
        // Runs before m_y is used for drawing, since a new page sets it to 0.
        need(textHeight(font, text, w));
        m_y += drawText(font, text, indent, m_y, w);
    }
    void heading(const QString& text) {
        const QFont font = reportFont(10, true);
        // A heading keeps at least a few lines of what follows on its page.
        need(textHeight(font, text, m_width) + mm(14));
        m_y += mm(2.5);
        m_y += drawText(font, text, 0, m_y, m_width);
        m_y += mm(1);
    }

    // A table at x, width wide: the first row is its header, repeated on
    // each page it runs onto. Column widths follow the texts; the font is
    // made smaller until the widest row fits.
    void table(const QList<QStringList>& rows, double x, double width, double points,
               bool mayBreak = true) {
        if (rows.isEmpty())
            return;
        const Layout t = layoutTable(rows, width, points);
        for (int r = 0; r < rows.size(); ++r) {
            // Checked before each row, so pages break between rows. On a new page the header is
            // repeated, except when the header is itself the row that moved, which the loop then
            // draws.
            if (mayBreak && m_y > 0 && m_y + t.rowHeight > m_height) {
                newPage();
                if (r > 0)
                    drawRow(t, rows.front(), x, true);
            }
            drawRow(t, rows[r], x, r == 0);
        }
    }
    double tableHeight(const QList<QStringList>& rows, double width, double points) {
        // Lays the table out as table() does, so the height is exact for the same rows, width and
        // size, without the headers repeated after page breaks.
        return rows.isEmpty() ? 0 : layoutTable(rows, width, points).rowHeight * rows.size();
    }

    QPainter& painter() { return m_painter; }

private:
    static constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

    struct Layout {
        QFont font;
        QFont headerFont;
        QList<double> widths;
        double rowHeight = 0;
        double pad = 0;
    };

    Layout layoutTable(const QList<QStringList>& rows, double width, double points) {
        int columns = 0;
        for (const QStringList& row : rows)
            columns = std::max(columns, static_cast<int>(row.size()));
        Layout t;
        // Each pass measures all the texts afresh at half a point less. Starting from 8, it ends
        // at the first size that fits or at 5, where a table still too wide is accepted; this
        // bound is what ends the loop.
        for (double size = points;; size -= 0.5) {
            t.font = reportFont(size);
            t.headerFont = reportFont(size, true);
            // Measured for the writer, so the widths are in the PDF's dots and not in the
            // screen's.
            const QFontMetricsF plain(t.font, &m_writer);
            const QFontMetricsF bold(t.headerFont, &m_writer);
            const double pad = plain.averageCharWidth();
            t.pad = pad;
            t.widths = QList<double>(columns, 0.0);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c) {
                    // Bold where drawRow draws bold, the header row and the first column, since
                    // bold texts are usually wider.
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
                // The gain is at most 60 % of the texts' own width: 1000 in a width of 2000 grows
                // to 1600, 1500 grows to the full 2000. Without columns the loop does not run, so
                // there is no division by zero.
                for (double& w : t.widths)
                    w += spare / columns;
                return t;
            }
        }
    }

    void drawRow(const Layout& t, const QStringList& row, double x, bool header) {
        QPainter& p = m_painter;
        double cx = x;
        // Runs over all columns, so that cx ends at the table's right edge even for a row with
        // fewer cells; the line below is drawn to it.
        for (int c = 0; c < t.widths.size(); ++c) {
            const QRectF cell(cx, m_y, t.widths[c], t.rowHeight);
            if (c < row.size()) {
                p.setFont(header || c == 0 ? t.headerFont : t.font);
                // Captions down the first column read from the left.
                if (c == 0 && !header)
                    p.drawText(cell.adjusted(t.pad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                               row[c]);
                else
                    p.drawText(cell, Qt::AlignCenter, row[c]);
            }
            cx += t.widths[c];
        }
        // Keeps the line's pen from staying on the painter for what is drawn next.
        p.save();
        p.setPen(QPen(Qt::black, header ? mm(0.25) : mm(0.1)));
        p.drawLine(QPointF(x, m_y + t.rowHeight), QPointF(cx, m_y + t.rowHeight));
        p.restore();
        m_y += t.rowHeight;
    }

    QPdfWriter& m_writer;
    QPainter& m_painter;
    double m_width;
    double m_height;
    double m_y = 0;
};

// A rate of 0 means that none was reported and gives a dash; 59.94 gives "59.94 Гц" with the
// regional separator.
QString hertzText(double hertz) {
    return hertz > 0 ? ReportNumber(hertz, 2) + QStringLiteral(" Гц") : QStringLiteral("—");
}

// The series side by side, a line per figure in the order the fit window
// lists them; a series without a curve has its one line.
QList<QStringList> fitRows(const QList<ReportFit>& fits) {
    QStringList names;
    for (const ReportFit& fit : fits)
        for (const ReportFigure& f : fit.figures)
            if (!names.contains(f.name))
                names << f.name;
    // The header starts with one empty cell above the names, so that the series' labels land over
    // their own columns.
    QList<QStringList> rows{{QString()}};
    for (const QString& name : names)
        rows << QStringList{name};
    for (const ReportFit& fit : fits) {
        rows[0] << QStringLiteral("Серия ") + fit.label;
        // From 1, since row 0 is the header; the first cell of each row is the name to look up.
        for (int r = 1; r < rows.size(); ++r)
            rows[r] << fit.value(rows[r][0]);
    }
    return rows;
}

// A group's subjects, a line each: the thresholds with their intervals, or
// why there is no curve.
QList<QStringList> subjectRows(const QList<ReportFit>& fits) {
    const QStringList names{QStringLiteral("t50"), QStringLiteral("t75")};
    QList<QStringList> rows{QStringList{QStringLiteral("Испытуемый")} + names};
    for (const ReportFit& fit : fits) {
        // A missing threshold leaves an empty cell. When both are missing, the value of the fit's
        // first figure goes under t50, so a subject whose one figure is a reason still shows it.
        QStringList row{fit.label};
        for (const QString& name : names)
            row << fit.value(name);
        if (row.mid(1).join(QString()).isEmpty() && !fit.figures.isEmpty())
            row[1] = fit.figures.front().value;
        rows << row;
    }
    return rows;
}

QList<QStringList> exposureRows(const QList<ReportExposures>& exposures) {
    QList<QStringList> rows{{QString(), QStringLiteral("путь"), QStringLiteral("частота кадров")}};
    // Makes one column for each outcome up to DisplayConnectionLost, while the rows below add one
    // cell for each element of outcomes. The enumeration's order and the array's size have to
    // change together, or counts would stand under the wrong headers.
    for (int o = 0; o <= static_cast<int>(ExposureOutcome::DisplayConnectionLost); ++o) {
        const std::string_view text = OutcomeText(static_cast<ExposureOutcome>(o));
        // A string_view need not end in a null character, so its length is passed along.
        rows[0] << QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    for (const ReportExposures& e : exposures) {
        QStringList row{e.label, ExposurePathText(e.path), hertzText(e.refreshHz)};
        for (const int count : e.outcomes)
            row << QString::number(count);
        rows << row;
    }
    return rows;
}

QList<QStringList> parameterRows(const QList<ReportSeries>& series) {
    QList<QStringList> rows{{QStringLiteral("Параметр")}};
    for (const ReportSeries& s : series) {
        rows[0] << s.label;
        // Entries are matched by position: the captions come from the series that first reaches a
        // row, and later ones add just their value. All series must therefore list the same
        // parameters in the same order.
        for (int e = 0; e < s.entries.size(); ++e) {
            if (rows.size() <= e + 1)
                rows << QStringList{s.entries[e].value(0)};
            rows[e + 1] << s.entries[e].value(1);
        }
    }
    return rows;
}

void drawHandwritingLine(Sheet& sheet) {
    const QFont font = reportFont(10);
    QPainter& p = sheet.painter();
    // The writing line lies 7 mm below the current position, the captions stand 0.8 mm above it,
    // and the closing skip of 10 mm leaves room underneath.
    const double lineY = sheet.y() + mm(7);
    p.setFont(font);
    // Given the painter's device, so the captions are measured in the PDF's dots and the lines
    // start just after them.
    const QFontMetricsF metrics(font, p.device());
    const QString name = QStringLiteral("Фамилия, имя:");
    const QString group = QStringLiteral("Группа:");
    const double nameEnd = metrics.horizontalAdvance(name) + mm(2);
    // On a text width of 180 mm the second caption starts at 122.4 mm, and the line for the name
    // ends 4 mm before it.
    const double groupX = sheet.width() * 0.68;
    const double groupEnd = groupX + metrics.horizontalAdvance(group) + mm(2);
    p.drawText(QPointF(0, lineY - mm(0.8)), name);
    p.drawText(QPointF(groupX, lineY - mm(0.8)), group);
    p.save();
    p.setPen(QPen(Qt::black, mm(0.15)));
    p.drawLine(QPointF(nameEnd, lineY), QPointF(groupX - mm(4), lineY));
    p.drawLine(QPointF(groupEnd, lineY), QPointF(sheet.width(), lineY));
    p.restore();
    sheet.skip(mm(10));
}

void drawReport(Sheet& sheet, const ReportContent& c) {
    const QFont body = reportFont(9);
    const double tablePoints = 8;

    sheet.paragraph(reportFont(13, true),
                    QStringLiteral("Восприятие зрительной информации: отчёт о работе"));
    drawHandwritingLine(sheet);

    sheet.heading(QStringLiteral("Опыт"));
    sheet.paragraph(body, QStringLiteral("Форма опыта: ") + c.form);
    // The lines from here to the notes appear only when they have a value, so no label is left
    // standing alone.
    if (c.started.isValid())
        sheet.paragraph(body, QStringLiteral("Дата и время: ") +
                                  c.started.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!c.runId.isEmpty())
        sheet.paragraph(body, QStringLiteral("Опыт (run id): ") + c.runId);
    if (!c.journalFiles.isEmpty())
        sheet.paragraph(body, (c.journalFiles.size() == 1 ? QStringLiteral("Записи опыта: ")
                                                          : QStringLiteral("Записи опытов: ")) +
                                  c.journalFiles.join(QStringLiteral("; ")));
    for (const QString& note : c.notes)
        sheet.paragraph(body, note);

    if (!c.series.isEmpty()) {
        sheet.heading(QStringLiteral("Параметры"));
        sheet.table(parameterRows(c.series), 0, sheet.width(), tablePoints);
    }

    sheet.heading(QStringLiteral("Результаты: вероятность правильного опознания P(t)"));
    sheet.table(c.table, 0, sheet.width(), tablePoints);

    // Compared as exact text, so it must match the form set in the content; with any other form
    // the fits are listed one subject a line.
    const bool individual = c.form == QStringLiteral("индивидуальная");
    // Beside the graph: the verdict and, for two series, their fitted figures.
    const double graphWidth = mm(62);
    // Keeps the proportions 345 to 377: a width of 62 mm gives a height of about 67.8 mm.
    const double graphHeight = graphWidth * 377.0 / 345.0;
    const double gap = mm(5);
    // About 113 mm of the 180 mm between the margins.
    const double sideWidth = sheet.width() - graphWidth - gap;
    // Collected first, since the same list is measured to reserve the room and then drawn, which
    // keeps the two in agreement.
    QList<std::pair<QFont, QString>> side;
    if (!c.graphCaption.isEmpty())
        side << std::pair{reportFont(8), c.graphCaption};
    if (!c.conclusion.isEmpty()) {
        side << std::pair{reportFont(9, true), QStringLiteral("Вывод")};
        side << std::pair{body, c.conclusion};
    }
    if (!c.curves.isEmpty()) {
        side << std::pair{reportFont(9, true), QStringLiteral("Сравнение кривых")};
        for (const ReportFigure& f : c.curves)
            side << std::pair{body, f.name + QStringLiteral(": ") + f.value};
    }
    // Measured at the narrow width even when there is no graph; the texts then get the full width
    // and need no more height than this.
    double sideHeight = 0;
    for (const auto& [font, text] : side)
        sideHeight += sheet.textHeight(font, text, sideWidth) + mm(1);

    if (c.drawGraph || !side.isEmpty()) {
        sheet.heading(c.drawGraph ? QStringLiteral("График") : QStringLiteral("Вывод"));
        const double blockHeight = std::max(c.drawGraph ? graphHeight : 0.0, sideHeight);
        // Reserves the taller of graph and texts as one block, so a page break does not separate
        // them. The top is read afterwards, because a new page changes it.
        sheet.need(blockHeight);
        const double top = sheet.y();
        double sideX = 0;
        double sideW = sheet.width();
        if (c.drawGraph) {
            QPainter& p = sheet.painter();
            // The clip keeps the callback's drawing inside its box, and the restore undoes the
            // clip together with any pen, font or transform the callback has set.
            p.save();
            const QRect box = QRectF(0, top, graphWidth, graphHeight).toRect();
            p.setClipRect(box);
            c.drawGraph(p, box);
            p.restore();
            sideX = graphWidth + gap;
            sideW = sideWidth;
        }
        double y = top;
        for (const auto& [font, text] : side)
            y += sheet.drawText(font, text, sideX, y, sideW) + mm(1);
        // drawText has not moved the position, so this moves it from the top of the block to its
        // end, past the longer of the two sides.
        sheet.skip(top + blockHeight - sheet.y());
    }

    if (!c.fits.isEmpty()) {
        sheet.heading(QStringLiteral("Аппроксимация: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)"));
        // Series are set side by side with a line for each figure; a group has a line for each
        // subject, so it grows down the page and not across.
        if (individual)
            sheet.table(fitRows(c.fits), 0, sheet.width(), tablePoints);
        else
            sheet.table(subjectRows(c.fits), 0, sheet.width(), tablePoints);
    }

    if (!c.exposures.isEmpty()) {
        sheet.heading(QStringLiteral("Экспозиции на экране"));
        sheet.table(exposureRows(c.exposures), 0, sheet.width(), tablePoints);
    }
}

} // namespace

// QString::number writes a point whatever the locale, and the fixed format holds at most one, so
// replacing it is enough: 0.5 with two decimals becomes "0.50", or "0,50" where the separator is a
// comma.
QString ReportNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    const QChar separator = DecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

// A value other than these two is shown as the journal has it, an empty one included.
QString ExposurePathText(const QString& journalPath) {
    if (journalPath == QLatin1String("frame-locked"))
        return QStringLiteral("по кадрам (frame-locked)");
    if (journalPath == QLatin1String("timed"))
        return QStringLiteral("по таймеру (timed)");
    return journalPath;
}

// Returns nothing on success and the message to show otherwise; each message names the path.
std::optional<QString> WriteReport(const ReportContent& content, const QString& path) {
    const QString failed = QStringLiteral("Не удалось сохранить отчёт %1.").arg(path);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a report already at
    // this path survives a failed attempt.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed + QLatin1Char(' ') + file.errorString();
    {
        // The inner block destroys the painter and then the writer before the commit, so neither
        // still refers to the file when it is finished.
        QPdfWriter writer(&file);
        // Resolution and layout are set before the painter begins and before the Sheet reads the
        // page's size.
        writer.setResolution(kDotsPerInch);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Восприятие зрительной информации: отчёт о работе"));
        writer.setCreator(QStringLiteral("perception"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return failed;
        }
        Sheet sheet(writer, painter);
        drawReport(sheet, content);
        // Ending the painter completes the PDF, so its failure matters as much as one at the
        // start; the cancelled file is then not put in place.
        if (!painter.end()) {
            file.cancelWriting();
            return failed;
        }
    }
    // Errors met while writing, such as a full disk, surface here, since commit fails if an
    // earlier write did.
    if (!file.commit())
        return failed + QLatin1Char(' ') + file.errorString();
    return std::nullopt;
}
