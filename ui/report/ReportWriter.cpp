// The lab report's content laid out on its pages, and the PDF written.

#include "report/ReportWriter.h"

#include "platform/Conversions.h"
#include "platform/PrivateFile.h"
#include "report/ReportSheet.h"

#include <QCoreApplication>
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
    return hertz > 0 ? ReportNumber(hertz, 2) + QCoreApplication::translate("ReportWriter", " Гц")
                     : QStringLiteral("—");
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
        rows[0] << QCoreApplication::translate("ReportWriter", "Серия ") + fit.label;
        for (int r = 1; r < rows.size(); ++r)
            rows[r] << fit.value(rows[r][0]);
    }
    return rows;
}

// A group's subjects, a line each: the thresholds with their intervals, or
// why there is no curve.
QList<QStringList> subjectRows(const QList<ReportFit>& fits) {
    const QStringList names{QStringLiteral("t50"), QStringLiteral("t75")};
    QList<QStringList> rows{QStringList{QCoreApplication::translate("ReportWriter", "Испытуемый")} +
                            names};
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

// An exposure's outcome in the report's words; the journal keeps its own.
QString outcomeCaption(ExposureOutcome outcome) {
    switch (outcome) {
    case ExposureOutcome::Ok:
        return QCoreApplication::translate("Report", "в срок");
    case ExposureOutcome::MissedFrame:
        return QCoreApplication::translate("Report", "пропущен кадр");
    case ExposureOutcome::Late:
        return QCoreApplication::translate("Report", "с опозданием");
    case ExposureOutcome::WindowNotVisible:
        return QCoreApplication::translate("Report", "окно не видно");
    case ExposureOutcome::DisplayConnectionLost:
        return QCoreApplication::translate("Report", "потеряна связь с дисплеем");
    }
    return {};
}

QList<QStringList> exposureRows(const QList<ReportExposures>& exposures) {
    QList<QStringList> rows{{QString(), QCoreApplication::translate("ReportWriter", "путь"),
                             QCoreApplication::translate("ReportWriter", "частота кадров")}};
    for (int o = 0; o <= static_cast<int>(ExposureOutcome::DisplayConnectionLost); ++o)
        rows[0] << outcomeCaption(static_cast<ExposureOutcome>(o));
    for (const ReportExposures& e : exposures) {
        QStringList row{e.label, ExposurePathText(e.path), hertzText(e.refreshHz)};
        for (const int count : e.outcomes)
            row << QString::number(count);
        rows << row;
    }
    return rows;
}

QList<QStringList> parameterRows(const QList<ReportSeries>& series) {
    QList<QStringList> rows{{QCoreApplication::translate("ReportWriter", "Параметр")}};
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
    const QString name = QCoreApplication::translate("ReportWriter", "Фамилия, имя:");
    const QString group = QCoreApplication::translate("ReportWriter", "Группа:");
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
                    QCoreApplication::translate(
                        "ReportWriter", "Восприятие зрительной информации: отчёт о работе"));
    drawHandwritingLine(sheet);

    sheet.heading(QCoreApplication::translate("ReportWriter", "Опыт"));
    sheet.paragraph(body, QCoreApplication::translate("ReportWriter", "Форма опыта: ") + c.form);
    if (!c.method.isEmpty())
        sheet.paragraph(body, c.method);
    if (c.started.isValid())
        sheet.paragraph(body, QCoreApplication::translate("ReportWriter", "Дата и время: ") +
                                  c.started.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!c.runId.isEmpty())
        sheet.paragraph(body, QCoreApplication::translate("Report", "Номер опыта: ") + c.runId);
    if (!c.journalFiles.isEmpty())
        sheet.paragraph(body,
                        (c.journalFiles.size() == 1
                             ? QCoreApplication::translate("ReportWriter", "Записи опыта: ")
                             : QCoreApplication::translate("ReportWriter", "Записи опытов: ")) +
                            c.journalFiles.join(QStringLiteral("; ")));
    for (const QString& note : c.notes)
        sheet.paragraph(body, note);

    if (!c.series.isEmpty()) {
        sheet.heading(QCoreApplication::translate("ReportWriter", "Параметры"));
        sheet.table(parameterRows(c.series), 0, sheet.width(), tablePoints);
    }

    sheet.heading(QCoreApplication::translate(
        "ReportWriter", "Результаты: вероятность правильного опознания P(t)"));
    sheet.table(c.table, 0, sheet.width(), tablePoints);

    // The graph, its caption under it, then the verdict and, for two series,
    // their curves compared: below the graph, not beside it, so the text
    // reads back in its order and not among the axes' labels.
    const double graphWidth = ReportMm(85);
    const double graphHeight = ReportMm(48);
    QList<std::pair<QFont, QString>> below;
    if (!c.graphCaption.isEmpty())
        below << std::pair{ReportFont(8), c.graphCaption};
    if (!c.conclusion.isEmpty()) {
        below << std::pair{ReportFont(9, true),
                           QCoreApplication::translate("ReportWriter", "Вывод")};
        below << std::pair{body, c.conclusion};
    }
    if (!c.curves.isEmpty()) {
        below << std::pair{ReportFont(9, true),
                           QCoreApplication::translate("ReportWriter", "Сравнение кривых")};
        for (const ReportFigure& f : c.curves)
            below << std::pair{body, f.name + QStringLiteral(": ") + f.value};
    }

    if (c.drawGraph || !below.isEmpty()) {
        sheet.heading(c.drawGraph ? QCoreApplication::translate("ReportWriter", "График")
                                  : QCoreApplication::translate("ReportWriter", "Вывод"));
        if (c.drawGraph) {
            sheet.need(graphHeight);
            QPainter& p = sheet.painter();
            p.save();
            const QRect box = QRectF(0, sheet.y(), graphWidth, graphHeight).toRect();
            p.setClipRect(box);
            c.drawGraph(p, box);
            p.restore();
            sheet.skip(graphHeight + ReportMm(1));
        }
        for (const auto& [font, text] : below)
            sheet.paragraph(font, text);
    }

    if (!c.groupFigures.isEmpty()) {
        sheet.heading(QCoreApplication::translate("Report", "Вывод по группе"));
        QList<QStringList> rows{{QCoreApplication::translate("Report", "Показатель"),
                                 QCoreApplication::translate("Report", "Значение")}};
        for (const ReportFigure& f : c.groupFigures)
            rows << QStringList{f.name, f.value};
        sheet.table(rows, 0, sheet.width(), tablePoints);
        sheet.skip(ReportMm(1));
        for (const QString& note : c.groupNotes)
            sheet.paragraph(ReportFont(8), note);
    }

    if (!c.fits.isEmpty()) {
        sheet.heading(QCoreApplication::translate(
            "ReportWriter", "Аппроксимация: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)"));
        if (!c.group)
            sheet.table(fitRows(c.fits), 0, sheet.width(), tablePoints);
        else
            sheet.table(subjectRows(c.fits), 0, sheet.width(), tablePoints);
    }

    if (!c.exposures.isEmpty()) {
        sheet.heading(QCoreApplication::translate("ReportWriter", "Экспозиции на экране"));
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

QString ExposurePathText(const QString& journalPath) {
    if (journalPath == QLatin1String("frame-locked"))
        return QCoreApplication::translate("Report", "по кадрам");
    if (journalPath == QLatin1String("timed"))
        return QCoreApplication::translate("Report", "по таймеру");
    return journalPath;
}

std::optional<QString> WriteReport(const ReportContent& content, const QString& path) {
    const QString failed =
        QCoreApplication::translate("ReportWriter", "Не удалось сохранить отчёт %1.").arg(path);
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
        writer.setTitle(QCoreApplication::translate(
            "ReportWriter", "Восприятие зрительной информации: отчёт о работе"));
        writer.setCreator(QStringLiteral("perception"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return failed;
        }
        QString footer =
            QCoreApplication::translate("ReportWriter", "Восприятие зрительной информации");
        if (!content.runId.isEmpty())
            footer += QCoreApplication::translate("ReportWriter", " · опыт ") + content.runId;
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
