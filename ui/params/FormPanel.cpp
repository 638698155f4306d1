#include "params/FormPanel.h"

#include "platform/Controls.h"

#include <QPushButton>
#include <QRadioButton>

FormPanel::FormPanel(QWidget* window) {
    gbMenu1 = MakeControl<QGroupBox>(window, "gbMenu1", 8, 8, 257, 89, tr(" Форма эксперимента "));
    btOk1 = MakeControl<QPushButton>(gbMenu1, "btOk1", 32, 48, 89, 33, tr("Далее"));
    btClose1 = MakeControl<QPushButton>(gbMenu1, "btClose1", 136, 48, 89, 33, tr("Выход"));
    rbFoEx1 = MakeControl<QRadioButton>(gbMenu1, "rbFoEx1", 8, 24, 145, 17, tr("Индивидуальная"));
    rbFoEx2 = MakeControl<QRadioButton>(gbMenu1, "rbFoEx2", 152, 24, 89, 17, tr("Групповая"));
    rbFoEx1->setChecked(true);
    gbMenu1->setAccessibleName(gbMenu1->title().trimmed());

    connect(btOk1, &QPushButton::clicked, this, &FormPanel::next);
    connect(btClose1, &QPushButton::clicked, this, &FormPanel::exit);
}

ExperimentForm FormPanel::form() const {
    return rbFoEx2->isChecked() ? ExperimentForm::Group : ExperimentForm::Individual;
}

void FormPanel::setForm(ExperimentForm form) {
    (form == ExperimentForm::Group ? rbFoEx2 : rbFoEx1)->setChecked(true);
}

void FormPanel::setShown(bool shown) {
    gbMenu1->setVisible(shown);
}

bool FormPanel::holdsFocus() const {
    return HoldsFocus(gbMenu1);
}

// The push buttons come before the radio buttons, although they stand below them.
QWidget* FormPanel::chainTabs(QWidget* after) {
    return ChainTabs(after, {btOk1, btClose1, rbFoEx1, rbFoEx2});
}
