/*
 * Builds the handlers behind the save, open and desktop seams. Making a handler opens nothing;
 * each call to a dialog handler creates a fresh dialog, runs it modally and returns plain values,
 * empty on cancel. An owner destroyed before the call leaves the dialog without a parent.
 */
#include "platform/FileDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {
// "Изображение PNG (*.png)" gives "png".
QString suffixOf(const QString& filter) {
    // Only the first pattern counts: "(*.png *.jpg)" gives png, and "*.*" gives an empty suffix.
    const auto match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

FileDialog::Handler FileDialog::Modal(QWidget* owner) {
    return [owner = QPointer<QWidget>(owner)](const QString& caption, const QString& proposedPath,
                                              const QStringList& filters) {
        QFileDialog dialog(owner, caption, proposedPath);
        dialog.setObjectName(QStringLiteral("fileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        // value(0) yields an empty string for an empty list, so no filters means no default
        // suffix.
        dialog.setDefaultSuffix(suffixOf(filters.value(0)));
        // The default suffix does not follow the filter by itself, so it is set again when another
        // is chosen.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    };
}

FileDialog::OpenHandler FileDialog::ModalOpen(QWidget* owner) {
    return [owner = QPointer<QWidget>(owner)](const QString& caption, const QString& folder,
                                              const QStringList& filters) {
        QFileDialog dialog(owner, caption, folder);
        dialog.setObjectName(QStringLiteral("openDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        return dialog.selectedFiles();
    };
}

Desktop::Handler Desktop::System() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
