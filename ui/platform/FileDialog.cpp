#include "platform/FileDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {
FileDialog::Handler& handler() {
    static FileDialog::Handler instance;
    return instance;
}
Desktop::Handler& urlHandler() {
    static Desktop::Handler instance;
    return instance;
}
QPointer<QWidget>& owner() {
    static QPointer<QWidget> instance;
    return instance;
}

// "Изображение PNG (*.png)" gives "png".
QString suffixOf(const QString& filter) {
    const auto match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

QString FileDialog::SaveFileName(const QString& caption, const QString& proposedPath,
                                 const QStringList& filters) {
    if (handler())
        return handler()(caption, proposedPath, filters);
    QFileDialog dialog(owner(), caption, proposedPath);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

FileDialog::Handler FileDialog::SetHandler(Handler next) {
    Handler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

void FileDialog::SetOwner(QWidget* widget) {
    owner() = widget;
}

bool Desktop::OpenUrl(const QUrl& url) {
    if (urlHandler())
        return urlHandler()(url);
    return QDesktopServices::openUrl(url);
}

Desktop::Handler Desktop::SetHandler(Handler next) {
    Handler previous = std::move(urlHandler());
    urlHandler() = std::move(next);
    return previous;
}
