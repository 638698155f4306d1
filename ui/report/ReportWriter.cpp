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

constexpr int kDotsPerInch = 300;
constexpr double kMarginMm = 15;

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
    Sheet(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer), m_painter(painter), m_width(writer.width()), m_height(writer.height()) {
    }

    double width() const { return m_width; }
    double y() const { return m_y; }
    void skip(double height) { m_y += height; }

    // Starts a new page unless the height fits below what is drawn.
    void need(double height) {
        if (m_y > 0 && m_y + height > m_height)
            newPage();
    }
    void newPage() {
        m_writer.newPage();
        m_y = 0;
    }

    double textHeight(const QFont& font, const QString& text, double width) {
        m_painter.setFont(font);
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
            if (mayBreak && m_y > 0 && m_y + t.rowHeight > m_height) {
                newPage();
                if (r > 0)
                    drawRow(t, rows.front(), x, true);
            }
            drawRow(t, rows[r], x, r == 0);
        }
    }
    double tableHeight(const QList<QStringList>& rows, double width, double points) {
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
        for (double size = points;; size -= 0.5) {
            t.font = reportFont(size);
            t.headerFont = reportFont(size, true);
            const QFontMetricsF plain(t.font, &m_writer);
            const QFontMetricsF bold(t.headerFont, &m_writer);
            const double pad = plain.averageCharWidth();
            t.pad = pad;
            t.widths = QList<double>(columns, 0.0);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c) {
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
                for (double& w : t.widths)
                    w += spare / columns;
                return t;
            }
        }
    }

    void drawRow(const Layout& t, const QStringList& row, double x, bool header) {
        QPainter& p = m_painter;
        double cx = x;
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

QString intervalText(double low, double high) {
    return QStringLiteral("[%1; %2]").arg(ReportNumber(low, 1), ReportNumber(high, 1));
}

QString hertzText(double hertz) {
    return hertz > 0 ? ReportNumber(hertz, 2) + QStringLiteral(" Гц") : QStringLiteral("—");
}

QList<QStringList> fitRows(const QList<ReportFit>& fits) {
    QList<QStringList> rows{{QString()}};
    const QStringList captions{QStringLiteral("μ (ln мс)"),
                               QStringLiteral("σ"),
                               QStringLiteral("λ"),
                               QStringLiteral("t50, мс"),
                               QStringLiteral("95 % интервал t50"),
                               QStringLiteral("t75, мс"),
                               QStringLiteral("95 % интервал t75"),
                               QStringLiteral("вне 55–990 мс (ниже/выше)"),
                               QStringLiteral("девианс D"),
                               QStringLiteral("p (бутстреп)")};
    for (const QString& caption : captions)
        rows << QStringList{caption};
    const auto threshold = [](const ReportThreshold& t) {
        return t.ms ? ReportNumber(*t.ms, 1) : t.unplaced;
    };
    const auto interval = [](const ReportThreshold& t) {
        return t.ms ? intervalText(t.lowMs, t.highMs) : QString();
    };
    for (const ReportFit& fit : fits) {
        rows[0] << QStringLiteral("Серия ") + fit.label;
        if (!fit.unplaced.isEmpty()) {
            // No curve: the thresholds say why, the rest is empty.
            for (int r = 1; r < rows.size(); ++r)
                rows[r] << (r == 4 || r == 6 ? fit.unplaced : QStringLiteral("—"));
            continue;
        }
        rows[1] << ReportNumber(fit.mu, 3);
        rows[2] << ReportNumber(fit.sigma, 3);
        rows[3] << ReportNumber(fit.lambda, 3);
        rows[4] << threshold(fit.t50);
        rows[5] << interval(fit.t50);
        rows[6] << threshold(fit.t75);
        rows[7] << interval(fit.t75);
        rows[8] << QStringLiteral("%1 / %2 из %3")
                       .arg(fit.resamplesBelow)
                       .arg(fit.resamplesAbove)
                       .arg(fit.resamples);
        rows[9] << ReportNumber(fit.deviance, 2);
        rows[10] << ReportNumber(fit.devianceP, 3);
    }
    return rows;
}

QList<QStringList> subjectRows(const QList<ReportFit>& fits) {
    QList<QStringList> rows{{QStringLiteral("Испытуемый"), QStringLiteral("t50, мс"),
                             QStringLiteral("95 % интервал t50"), QStringLiteral("t75, мс"),
                             QStringLiteral("95 % интервал t75"), QStringLiteral("λ")}};
    for (const ReportFit& fit : fits) {
        if (!fit.unplaced.isEmpty()) {
            rows << QStringList{fit.label, fit.unplaced};
            continue;
        }
        const auto cells = [](const ReportThreshold& t) {
            return t.ms ? QStringList{ReportNumber(*t.ms, 1), intervalText(t.lowMs, t.highMs)}
                        : QStringList{t.unplaced, QString()};
        };
        rows << (QStringList{fit.label} + cells(fit.t50) + cells(fit.t75) +
                 QStringList{ReportNumber(fit.lambda, 3)});
    }
    return rows;
}

QList<QStringList> exposureRows(const QList<ReportExposures>& exposures) {
    QList<QStringList> rows{{QString(), QStringLiteral("путь"), QStringLiteral("частота кадров")}};
    for (int o = 0; o <= static_cast<int>(ExposureOutcome::DisplayConnectionLost); ++o) {
        const std::string_view text = OutcomeText(static_cast<ExposureOutcome>(o));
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
    const double lineY = sheet.y() + mm(7);
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    const QString name = QStringLiteral("Фамилия, имя:");
    const QString group = QStringLiteral("Группа:");
    const double nameEnd = metrics.horizontalAdvance(name) + mm(2);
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

    const bool individual = c.curves.has_value() || !c.conclusion.isEmpty();
    // Beside the graph: the verdict and, for two series, their fitted figures.
    const double graphWidth = mm(62);
    const double graphHeight = graphWidth * 377.0 / 345.0;
    const double gap = mm(5);
    const double sideWidth = sheet.width() - graphWidth - gap;
    QList<std::pair<QFont, QString>> side;
    if (!c.graphCaption.isEmpty())
        side << std::pair{reportFont(8), c.graphCaption};
    if (!c.conclusion.isEmpty()) {
        side << std::pair{reportFont(9, true), QStringLiteral("Вывод")};
        side << std::pair{body, c.conclusion};
    }
    if (c.curves) {
        const ReportCurveComparison& k = *c.curves;
        side << std::pair{reportFont(9, true), QStringLiteral("Сравнение кривых")};
        side << std::pair{body, QStringLiteral("Одна общая кривая против своей у каждой серии: "
                                               "отношение правдоподобия %1, p = %2.")
                                    .arg(ReportNumber(k.likelihoodRatio, 2), ReportNumber(k.p, 3))};
        side << std::pair{body,
                          QStringLiteral("Разность порогов t50 (II − I): ") +
                              (k.t50Difference.ms
                                   ? ReportNumber(*k.t50Difference.ms, 1) +
                                         QStringLiteral(" мс, 95 % интервал ") +
                                         intervalText(k.t50Difference.lowMs, k.t50Difference.highMs)
                                   : k.t50Difference.unplaced) +
                              QLatin1Char('.')};
    }
    const QList<QStringList> fits =
        individual && !c.fits.isEmpty() ? fitRows(c.fits) : QList<QStringList>{};
    double sideHeight = 0;
    for (const auto& [font, text] : side)
        sideHeight += sheet.textHeight(font, text, sideWidth) + mm(1);
    if (!fits.isEmpty())
        sideHeight += mm(2) + sheet.tableHeight(fits, sideWidth, tablePoints);

    if (c.drawGraph || !side.isEmpty() || !fits.isEmpty()) {
        sheet.heading(c.drawGraph ? QStringLiteral("График") : QStringLiteral("Вывод"));
        const double blockHeight = std::max(c.drawGraph ? graphHeight : 0.0, sideHeight);
        sheet.need(blockHeight);
        const double top = sheet.y();
        double sideX = 0;
        double sideW = sheet.width();
        if (c.drawGraph) {
            QPainter& p = sheet.painter();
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
        if (!fits.isEmpty()) {
            sheet.skip(y + mm(2) - sheet.y());
            sheet.table(fits, sideX, sideW, tablePoints, false);
            y = sheet.y();
        }
        sheet.skip(top + blockHeight - sheet.y());
    }

    if (!individual && !c.fits.isEmpty()) {
        sheet.heading(QStringLiteral("Пороги испытуемых (аппроксимация)"));
        sheet.table(subjectRows(c.fits), 0, sheet.width(), tablePoints);
    }

    if (!c.exposures.isEmpty()) {
        sheet.heading(QStringLiteral("Экспозиции на экране"));
        sheet.table(exposureRows(c.exposures), 0, sheet.width(), tablePoints);
    }
}

} // namespace

QString ReportNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    const QChar separator = DecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

QString ThresholdText(const ReportThreshold& threshold) {
    if (!threshold.ms)
        return threshold.unplaced;
    return ReportNumber(*threshold.ms, 1) + QStringLiteral(" мс ") +
           intervalText(threshold.lowMs, threshold.highMs);
}

QString ExposurePathText(const QString& journalPath) {
    if (journalPath == QLatin1String("frame-locked"))
        return QStringLiteral("по кадрам (frame-locked)");
    if (journalPath == QLatin1String("timed"))
        return QStringLiteral("по таймеру (timed)");
    return journalPath;
}

std::optional<QString> WriteReport(const ReportContent& content, const QString& path) {
    const QString failed = QStringLiteral("Не удалось сохранить отчёт %1.").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed + QLatin1Char(' ') + file.errorString();
    {
        QPdfWriter writer(&file);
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
        if (!painter.end()) {
            file.cancelWriting();
            return failed;
        }
    }
    if (!file.commit())
        return failed + QLatin1Char(' ') + file.errorString();
    return std::nullopt;
}
