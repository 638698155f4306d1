#pragma once

#include <QString>

#include <functional>

class QWidget;

// Everything the program tells the user goes through this one modal box with
// a single OK button. Tests install a handler that answers it without blocking.
namespace MessageBox {
using Handler = std::function<void(const QString& text)>;

void Show(const QString& text);
// Replaces the box; an empty handler restores the real one. Returns the old one.
Handler SetHandler(Handler handler);
// The window the real box is centred on and whose title it carries.
void SetOwner(QWidget* owner);
// The application's title, which every box carries (the application's name when unset).
void SetTitle(const QString& title);
} // namespace MessageBox

inline void ShowMessage(const QString& text) {
    MessageBox::Show(text);
}
