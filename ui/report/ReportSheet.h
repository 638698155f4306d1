#pragma once

// The report's pages: paragraphs, headings and tables run down A4 pages of a
// PDF, a block that does not fit on what is left of a page starting the next
// one, and each page ending in a footer line with its number.

#include <QFont>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

// The report's resolution, in dots per inch.
constexpr int kReportDotsPerInch = 300;

// Millimetres in the report's dots.
double ReportMm(double millimetres);
// The report's face (the window's plain one) at `points`.
QFont ReportFont(double points, bool bold = false);

// Runs of text and tables down the pages; a block that does not fit on
// what is left of a page starts the next one.
class ReportSheet {
public:
    // Each page ends in a line with `footer` and the page's number.
    ReportSheet(QPdfWriter& writer, QPainter& painter, const QString& footer);

    double width() const { return m_width; }
    double y() const { return m_y; }
    void skip(double height) { m_y += height; }

    // Starts a new page unless the height fits below what is drawn.
    void need(double height);
    void newPage();

    double textHeight(const QFont& font, const QString& text, double width);
    // At x, y of the current page; returns the height taken.
    double drawText(const QFont& font, const QString& text, double x, double y, double width);
    // A paragraph across the page.
    void paragraph(const QFont& font, const QString& text, double indent = 0);
    void heading(const QString& text);

    // A table at x, width wide: the first row is its header, repeated on
    // each page it runs onto. Column widths follow the texts; the font is
    // made smaller until the widest row fits.
    void table(const QList<QStringList>& rows, double x, double width, double points,
               bool mayBreak = true);
    double tableHeight(const QList<QStringList>& rows, double width, double points);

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

    Layout layoutTable(const QList<QStringList>& rows, double width, double points);
    void drawRow(const Layout& t, const QStringList& row, double x, bool header);
    void drawFooter();

    QPdfWriter& m_writer;
    QPainter& m_painter;
    double m_width;
    double m_height;
    QString m_footer;
    int m_page = 1;
    double m_y = 0;
};
