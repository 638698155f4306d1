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
QString& title() {
    static QString instance;
    return instance;
}
QPointer<QWidget>& owner() {
    static QPointer<QWidget> instance;
    return instance;
}

void showModal(const QString& text) {
    QWidget* parent = owner();
    // Before the window is on screen (the start-up message) the box stands alone.
    QMessageBox box(QMessageBox::NoIcon,
                    title().isEmpty() ? QApplication::applicationName() : title(), text,
                    QMessageBox::Ok, parent && parent->isVisible() ? parent : nullptr);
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

void MessageBox::SetTitle(const QString& text) {
    title() = text;
}
