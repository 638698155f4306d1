#include "platform/NumberDialog.h"

#include <QInputDialog>
#include <QPointer>
#include <QWidget>

NumberDialog::Handler NumberDialog::Modal(QWidget* owner) {
    return [owner = QPointer<QWidget>(owner)](const Request& request) {
        bool ok = false;
        const int value = QInputDialog::getInt(owner, request.title, request.label, request.value,
                                               request.min, request.max, 1, &ok);
        return ok ? std::optional(value) : std::nullopt;
    };
}
