#include "platform/FileDialog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace {
// "Изображение PNG (*.png)" gives "png".
QString suffixOf(const QString& filter) {
    const auto match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Hides what the first filter leaves out; folders always show.
class HidingFilter : public QSortFilterProxyModel {
public:
    HidingFilter(FileDialog::Hidden hidden, QObject* parent)
        : QSortFilterProxyModel(parent), m_hidden(std::move(hidden)) {}
    void setActive(bool active) {
        m_active = active;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!m_active || !m_hidden || !files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || !m_hidden(files->filePath(index));
    }

private:
    FileDialog::Hidden m_hidden;
    bool m_active = true;
};

// Each column of the detail view as wide as its texts, and the dialog wide
// enough for them within the screen; a name too long for that is what gives
// way.
void fitColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // Every column, whatever a dialog before left hidden in Qt's settings.
    for (int c = 0; c < header->count(); ++c) {
        header->setSectionHidden(c, false);
        view->resizeColumnToContents(c);
    }
    const QRect screen = dialog.screen()->availableGeometry();
    const QSize decoration = dialog.frameGeometry().size() - dialog.geometry().size();
    const int widest = screen.width() - decoration.width();
    const int missing = header->length() - view->viewport()->width();
    // Tall enough for a folder of journals at a glance.
    const int tall = std::max(dialog.height(), (screen.height() - decoration.height()) * 3 / 5);
    dialog.resize(std::min(widest, dialog.width() + std::max(missing, 0)), tall);
    const int over = header->length() - view->viewport()->width();
    if (over > 0)
        header->resizeSection(0,
                              std::max(header->sectionSize(0) - over, header->sectionSize(0) / 2));
    QRect placed = dialog.frameGeometry();
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() + 1 - placed.height()));
    dialog.move(placed.topLeft());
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
                                              const QStringList& filters, const Hidden& hidden) {
        QFileDialog dialog(owner, caption, folder);
        dialog.setObjectName(QStringLiteral("openDialog"));
        // Qt's own dialog: its list can leave files out and be sized.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setViewMode(QFileDialog::Detail);
        auto* shown = new HidingFilter(hidden, &dialog);
        dialog.setProxyModel(shown);
        dialog.setNameFilters(filters);
        // Its filter box is told of a filter chosen there or by a call alike.
        const auto choose = [shown, first = filters.value(0)](const QString& filter) {
            shown->setActive(filter == first);
        };
        if (auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            QObject::connect(box, &QComboBox::currentTextChanged, shown, choose);
        else
            QObject::connect(&dialog, &QFileDialog::filterSelected, shown, choose);
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                             [&dialog] { fitColumns(dialog); });
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        return dialog.selectedFiles();
    };
}

Desktop::Handler Desktop::System() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
