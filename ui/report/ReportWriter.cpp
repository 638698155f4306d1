// The lab report's content laid out on its pages, and the PDF written.

#include "report/ReportWriter.h"

#include "platform/Conversions.h"
#include "platform/PrivateFile.h"
#include "report/ReportSheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr double kMarginMm = 15;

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
    QList<QStringList> rows{{QString()}};
    for (const QString& name : names)
        rows << QStringList{name};
    for (const ReportFit& fit : fits) {
        rows[0] << QStringLiteral("Серия ") + fit.label;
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

void drawHandwritingLine(ReportSheet& sheet) {
    const QFont font = ReportFont(10);
    QPainter& p = sheet.painter();
    const double lineY = sheet.y() + ReportMm(7);
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    const QString name = QStringLiteral("Фамилия, имя:");
    const QString group = QStringLiteral("Группа:");
    const double nameEnd = metrics.horizontalAdvance(name) + ReportMm(2);
    const double groupX = sheet.width() * 0.68;
    const double groupEnd = groupX + metrics.horizontalAdvance(group) + ReportMm(2);
    p.drawText(QPointF(0, lineY - ReportMm(0.8)), name);
    p.drawText(QPointF(groupX, lineY - ReportMm(0.8)), group);
    p.save();
    p.setPen(QPen(Qt::black, ReportMm(0.15)));
    p.drawLine(QPointF(nameEnd, lineY), QPointF(groupX - ReportMm(4), lineY));
    p.drawLine(QPointF(groupEnd, lineY), QPointF(sheet.width(), lineY));
    p.restore();
    sheet.skip(ReportMm(10));
}

void drawReport(ReportSheet& sheet, const ReportContent& c) {
    const QFont body = ReportFont(9);
    const double tablePoints = 8;

    sheet.paragraph(ReportFont(13, true),
                    QStringLiteral("Восприятие зрительной информации: отчёт о работе"));
    drawHandwritingLine(sheet);

    sheet.heading(QStringLiteral("Опыт"));
    sheet.paragraph(body, QStringLiteral("Форма опыта: ") + c.form);
    if (!c.method.isEmpty())
        sheet.paragraph(body, c.method);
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

    const bool individual = c.form == QStringLiteral("индивидуальная");
    // Beside the graph: the verdict and, for two series, their fitted figures.
    const double graphWidth = ReportMm(62);
    const double graphHeight = graphWidth * 377.0 / 345.0;
    const double gap = ReportMm(5);
    const double sideWidth = sheet.width() - graphWidth - gap;
    QList<std::pair<QFont, QString>> side;
    if (!c.graphCaption.isEmpty())
        side << std::pair{ReportFont(8), c.graphCaption};
    if (!c.conclusion.isEmpty()) {
        side << std::pair{ReportFont(9, true), QStringLiteral("Вывод")};
        side << std::pair{body, c.conclusion};
    }
    if (!c.curves.isEmpty()) {
        side << std::pair{ReportFont(9, true), QStringLiteral("Сравнение кривых")};
        for (const ReportFigure& f : c.curves)
            side << std::pair{body, f.name + QStringLiteral(": ") + f.value};
    }
    double sideHeight = 0;
    for (const auto& [font, text] : side)
        sideHeight += sheet.textHeight(font, text, sideWidth) + ReportMm(1);

    if (c.drawGraph || !side.isEmpty()) {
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
            y += sheet.drawText(font, text, sideX, y, sideW) + ReportMm(1);
        sheet.skip(top + blockHeight - sheet.y());
    }

    if (!c.fits.isEmpty()) {
        sheet.heading(QStringLiteral("Аппроксимация: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)"));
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

QString ReportNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    const QChar separator = DecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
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
    // The subjects' results: the user's alone.
    if (!MakePrivate(file))
        return failed + QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(errno));
    {
        QPdfWriter writer(&file);
        writer.setResolution(kReportDotsPerInch);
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
        QString footer = QStringLiteral("Восприятие зрительной информации");
        if (!content.runId.isEmpty())
            footer += QStringLiteral(" · опыт ") + content.runId;
        ReportSheet sheet(writer, painter, footer);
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
