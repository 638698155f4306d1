#include "results/ResultsSave.h"

#include "platform/PrivateFile.h"
#include "results/Csv.h"
#include "results/TrialJournal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace {

void cannotSave(const Seams& seams, const QString& path) {
    seams.message(
        QCoreApplication::translate("ResultsSave", "Не удалось сохранить файл %1.").arg(path));
}

// The bytes written whole under another name and then put in place: a file
// that cannot be saved whole (a full disk) leaves the one it was to replace.
// Unbuffered, so that a write the disk took only in part is seen here.
// Results are personal data: the user's alone.
bool saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !MakePrivate(file))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool saveSvg(const QImage& image, QIODevice& file) {
    // The size in logical pixels: an image of 1600 x 1200 with a device pixel ratio of 2 gives a
    // drawing of 800 x 600. The picture is embedded as a raster image, not redrawn as lines.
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
    // Ending the painter completes the document, so the position is read after it; a position of
    // zero means nothing was written.
    return painter.end() && file.pos() > 0;
}

} // namespace

QString SaveFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh account may not have it yet; what is saved there is personal.
    if (!documents.isEmpty() && !MakePrivateFolder(documents))
        return documents;
    return QDir::homePath();
}

QString ProposedResultsPath(const QDateTime& started, const QString& what) {
    const QDateTime from = started.isValid() ? started : QDateTime::currentDateTime();
    return SaveFolder() + QLatin1Char('/') + TimeStem(from) + QLatin1Char('_') + what;
}

void SaveResultsTable(const Seams& seams, const QDateTime& started,
                      const QList<QStringList>& rows) {
    const QString path =
        seams.saveFileName(QCoreApplication::translate("ResultsSave", "Сохранить таблицу"),
                           ProposedResultsPath(started, QStringLiteral("table.csv")),
                           {QCoreApplication::translate("ResultsSave", "Таблица CSV (*.csv)")});
    if (path.isEmpty())
        return;
    if (!saveWhole(path, CsvText(rows)))
        cannotSave(seams, path);
}

void SaveFitFigures(const Seams& seams, const QDateTime& started, const QList<QStringList>& rows) {
    const QString path =
        seams.saveFileName(QCoreApplication::translate("ResultsSave", "Сохранить аппроксимацию"),
                           ProposedResultsPath(started, QStringLiteral("fit.csv")),
                           {QCoreApplication::translate("ResultsSave", "Таблица CSV (*.csv)")});
    if (path.isEmpty())
        return;
    if (!saveWhole(path, CsvText(rows)))
        cannotSave(seams, path);
}

void SaveResultsGraph(const Seams& seams, const QDateTime& started, const QImage& image) {
    const QString path =
        seams.saveFileName(QCoreApplication::translate("ResultsSave", "Сохранить график"),
                           ProposedResultsPath(started, QStringLiteral("graph.png")),
                           {QCoreApplication::translate("ResultsSave", "Изображение PNG (*.png)"),
                            QCoreApplication::translate("ResultsSave", "Рисунок SVG (*.svg)")});
    if (path.isEmpty())
        return;
    const bool svg =
        QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!(svg ? saveSvg(image, bytes) : image.save(&bytes, "PNG")) ||
        !saveWhole(path, bytes.data()))
        cannotSave(seams, path);
}

void OpenJournalFolder(const Seams& seams, const QString& folder) {
    // Before the first experiment there is nothing in it, but it is there.
    MakePrivateFolder(folder);
    seams.openUrl(QUrl::fromLocalFile(folder));
}
