#include "platform/ColorDialog.h"

#include <QColorDialog>
#include <QPointer>
#include <QWidget>

namespace {
TColorDialog::Handler& handler() {
    static TColorDialog::Handler instance;
    return instance;
}
QPointer<QWidget>& owner() {
    static QPointer<QWidget> instance;
    return instance;
}
} // namespace

bool TColorDialog::Execute() {
    std::optional<QColor> chosen;
    if (handler()) {
        chosen = handler()(*this);
    } else {
        QColorDialog dialog(Color, owner());
        dialog.setObjectName(m_name);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedColor();
    }
    if (!chosen || !chosen->isValid())
        return false;
    Color = chosen->toRgb();
    return true;
}

TColorDialog::Handler TColorDialog::SetHandler(Handler next) {
    Handler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

void TColorDialog::SetOwner(QWidget* widget) {
    owner() = widget;
}
