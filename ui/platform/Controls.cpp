/*
 * Builds editable drop-downs, links tab order and tests where the focus is.
 */
#include "platform/Controls.h"

#include <QApplication>

QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width,
                     const QStringList& items, const QString& text) {
    auto* combo = MakeControl<QComboBox>(parent, name, left, top, width, 24);
    combo->setEditable(true);
    // Typed text stays exactly as typed: no completion, no new list items.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(4);
    combo->addItems(items);
    // Comes after addItems, because filling an empty combo selects its first item and puts that in
    // the edit field.
    combo->setEditText(text);
    return combo;
}

QWidget* ChainTabs(QWidget* after, std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        if (after)
            QWidget::setTabOrder(after, control);
        after = control;
    }
    return after;
}

bool HoldsFocus(const QWidget* panel) {
    const QWidget* focused = QApplication::focusWidget();
    // isAncestorOf is false for the panel itself, so only focus on a widget within it counts.
    return focused && panel->isAncestorOf(focused);
}
