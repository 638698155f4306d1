#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A colour dialog: Execute opens it at Color through the seam it is given;
// confirming stores the chosen colour in Color and returns true, cancelling
// leaves Color as it was. Tests give a seam that answers without blocking.
class TColorDialog {
public:
    explicit TColorDialog(QString name, QColor initial) : m_name(std::move(name)), Color(initial) {}

    const QString& objectName() const { return m_name; }

    // Answers a dialog: the colour confirmed, or nothing when cancelled.
    using Handler = std::function<std::optional<QColor>(const TColorDialog& dialog)>;
    bool Execute(const Handler& seam);
    // The real dialog over `owner`.
    static Handler Modal(QWidget* owner);

private:
    QString m_name;

public:
    QColor Color;
};
