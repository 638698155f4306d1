#pragma once

#include "params/ExperimentParameters.h"

#include <QObject>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

// What the experiment's flow asks of the form choice.
class FormChoiceView {
public:
    virtual ~FormChoiceView() = default;
    // The form of experiment chosen; read whenever it matters.
    virtual ExperimentForm form() const = 0;
    // Chooses a form (results read back are of theirs).
    virtual void setForm(ExperimentForm form) = 0;
    virtual void setShown(bool shown) = 0;
    // Whether the keyboard is in the panel.
    virtual bool holdsFocus() const = 0;
};

// The choice of the form of experiment (gbMenu1): individual or group,
// "Далее" and "Выход".
class FormPanel : public QObject, public FormChoiceView {
    Q_OBJECT
public:
    // The panel's box goes onto the window as its next child.
    explicit FormPanel(QWidget* window);

    ExperimentForm form() const override;
    void setForm(ExperimentForm form) override;
    void setShown(bool shown) override;
    bool holdsFocus() const override;

    // Chains the panel's controls into the tab order after `after`; returns the last.
    QWidget* chainTabs(QWidget* after);

signals:
    void next();
    void exit();

private:
    QGroupBox* gbMenu1;
    QPushButton* btOk1;
    QPushButton* btClose1;
    QRadioButton* rbFoEx1;
    QRadioButton* rbFoEx2;
};
