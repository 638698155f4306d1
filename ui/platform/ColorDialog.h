#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A colour dialog: Execute opens it at Color; confirming stores the chosen
// colour in Color and returns true, cancelling leaves Color as it was.
// Every dialog runs through one seam that tests answer without blocking.
class TColorDialog {
public:
    explicit TColorDialog(QString name, QColor initial) : m_name(std::move(name)), Color(initial) {}

    const QString& objectName() const { return m_name; }
    bool Execute();

    // Answers a dialog: the colour confirmed, or nothing when cancelled.
    using Handler = std::function<std::optional<QColor>(const TColorDialog& dialog)>;
    static Handler SetHandler(Handler handler);
    static void SetOwner(QWidget* owner);

private:
    QString m_name;

public:
    QColor Color;
};
