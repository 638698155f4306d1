#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <type_traits>

// Controls made as the layout gives them: a name, a place and a size in the
// parent's pixels, and a caption where there is one.
template <typename Widget>
Widget* MakeControl(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

template <typename Widget>
Widget* MakeControl(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& caption) {
    auto* widget = MakeControl<Widget>(parent, name, left, top, width, height);
    if constexpr (std::is_same_v<Widget, QGroupBox>)
        widget->setTitle(caption);
    else
        widget->setText(caption);
    return widget;
}

// An editable drop-down 24 pixels high that shows four items at a time and
// keeps typed text exactly as typed.
QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width,
                     const QStringList& items, const QString& text);

// Chains the controls' tab order after `after` (none: from the first one on)
// and returns the last of them.
QWidget* ChainTabs(QWidget* after, std::initializer_list<QWidget*> controls);

// Whether the keyboard focus is inside `panel`.
bool HoldsFocus(const QWidget* panel);
