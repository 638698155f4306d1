#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A whole number asked of the user: Qt's input dialog, through one seam that
// tests answer without blocking.
namespace NumberDialog {
struct Request {
    QString title;
    QString label;
    int value = 0; // offered at first
    int min = 0;
    int max = 0;
};
// The number confirmed, or none when cancelled.
using Handler = std::function<std::optional<int>(const Request& request)>;
// The real dialog over `owner`, held to the request's bounds.
Handler Modal(QWidget* owner);
} // namespace NumberDialog
