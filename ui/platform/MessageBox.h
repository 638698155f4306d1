#pragma once

#include <QString>

#include <functional>

class QWidget;

// Everything the program tells the user goes through one modal box with a
// single OK button. The parts that speak are given the box when they are
// built; tests give them a handler that answers it without blocking.
namespace MessageBox {
using Handler = std::function<void(const QString& text)>;

// The real box, centred on `owner` once that is on screen, with `title` (the
// application's name when empty).
Handler Modal(QWidget* owner, const QString& title);
} // namespace MessageBox
