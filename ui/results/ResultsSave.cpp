#include "results/ResultsSave.h"

#include "app/TfmForm.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "results/Csv.h"
#include "results/ResultsTable.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace {

void cannotSave(const QString& path) {
    ShowMessage(QStringLiteral("Не удалось сохранить файл %1.").arg(path));
}

// The bytes written whole under another name and then put in place: a file
// that cannot be saved whole (a full disk) leaves the one it was to replace.
// Unbuffered, so that a write the disk took only in part is seen here.
bool saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool saveSvg(const QImage& image, QIODevice& file) {
    const QSize size = image.deviceIndependentSize().toSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96); // the window's pixels
    svg.setTitle(QStringLiteral("P(t)"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return painter.end() && file.pos() > 0;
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
    if (!saveWhole(path, CsvText(ResultsTableRows(f, QLatin1Char('.')))))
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
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!(svg ? saveSvg(image, bytes) : image.save(&bytes, "PNG")) ||
        !saveWhole(path, bytes.data()))
        cannotSave(path);
}

void OpenJournalFolder(TfmForm& f) {
    const QString folder = f.journal.folder();
    // Before the first experiment there is nothing in it, but it is there.
    MakePrivateFolder(folder);
    Desktop::OpenUrl(QUrl::fromLocalFile(folder));
}
