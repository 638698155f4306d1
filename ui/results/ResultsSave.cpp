#include "results/ResultsSave.h"

#include "app/TfmForm.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "results/Csv.h"
#include "results/ResultsTable.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace {

void cannotSave(const QString& path) {
    ShowMessage(QStringLiteral("Не удалось сохранить файл %1.").arg(path));
}

bool saveSvg(const QImage& image, const QString& path) {
    const QSize size = image.deviceIndependentSize().toSize();
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96); // the window's pixels
    svg.setTitle(QStringLiteral("P(t)"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return painter.end() && QFileInfo(path).size() > 0;
}

} // namespace

QString ProposedResultsPath(const TfmForm& f, const QString& what) {
    const QDateTime started =
        f.journal.started().isValid() ? f.journal.started() : QDateTime::currentDateTime();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
           TimeStem(started) + QLatin1Char('_') + what;
}

void SaveResultsTable(TfmForm& f) {
    const QString path = FileDialog::SaveFileName(
        QStringLiteral("Сохранить таблицу"), ProposedResultsPath(f, QStringLiteral("table.csv")),
        {QStringLiteral("Таблица CSV (*.csv)")});
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(CsvText(ResultsTableRows(f, QLatin1Char('.')))) < 0 || !file.commit())
        cannotSave(path);
}

void SaveResultsGraph(TfmForm& f) {
    const QString path = FileDialog::SaveFileName(
        QStringLiteral("Сохранить график"), ProposedResultsPath(f, QStringLiteral("graph.png")),
        {QStringLiteral("Изображение PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")});
    if (path.isEmpty())
        return;
    const QImage image = f.pbGraph->image();
    const bool svg =
        QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    if (!(svg ? saveSvg(image, path) : image.save(path, "PNG")))
        cannotSave(path);
}

void OpenJournalFolder(TfmForm& f) {
    const QString folder = f.journal.folder();
    // Before the first experiment there is nothing in it, but it is there.
    MakePrivateFolder(folder);
    Desktop::OpenUrl(QUrl::fromLocalFile(folder));
}
