#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

MessageBox::Handler MessageBox::Modal(QWidget* owner, const QString& title) {
    return [owner = QPointer<QWidget>(owner), title](const QString& text) {
        QWidget* parent = owner;
        // Before the window is on screen (the start-up message) the box stands alone.
        QMessageBox box(QMessageBox::NoIcon,
                        title.isEmpty() ? QApplication::applicationName() : title, text,
                        QMessageBox::Ok, parent && parent->isVisible() ? parent : nullptr);
        box.setObjectName(QStringLiteral("messageBox"));
        box.exec();
    };
}
