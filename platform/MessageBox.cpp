#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
MessageBox::Handler& handler() {
    static MessageBox::Handler instance;
    return instance;
}
QPointer<QWidget>& owner() {
    static QPointer<QWidget> instance;
    return instance;
}

void showModal(const QString& text) {
    QWidget* parent = owner();
    // The owner may not be on screen yet (the start-up message); the box then
    // stands alone with the program's name as its title.
    const QString title = parent && parent->isVisible() ? parent->windowTitle()
                                                        : QApplication::applicationDisplayName();
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    parent && parent->isVisible() ? parent : nullptr);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}
} // namespace

void MessageBox::Show(const QString& text) {
    if (handler())
        handler()(text);
    else
        showModal(text);
}

MessageBox::Handler MessageBox::SetHandler(Handler next) {
    Handler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

void MessageBox::SetOwner(QWidget* widget) {
    owner() = widget;
}
