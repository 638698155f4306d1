/*
 * Asks a handler for a colour and keeps the answer only when one was confirmed and is valid.
 */
#include "platform/ColorDialog.h"

#include <QColorDialog>
#include <QPointer>
#include <QWidget>

bool TColorDialog::Execute(const Handler& seam) {
    const std::optional<QColor> chosen = seam ? seam(*this) : std::nullopt;
    if (!chosen || !chosen->isValid())
        return false;
    Color = chosen->toRgb();
    return true;
}

TColorDialog::Handler TColorDialog::Modal(QWidget* owner) {
    // The QPointer turns null if the owner is destroyed first, and the dialog then opens without a
    // parent.
    return [owner = QPointer<QWidget>(owner)](const TColorDialog& dialog) {
        std::optional<QColor> chosen;
        QColorDialog box(dialog.Color, owner);
        box.setObjectName(dialog.objectName());
        if (box.exec() == QDialog::Accepted)
            chosen = box.selectedColor();
        return chosen;
    };
}
