#include "trial/QuestionStrip.h"

#include "platform/Controls.h"
#include "trial/AnswerCount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {
// Letters typed into the answer box become capitals as they are typed,
// keeping the text's length. The scoring reads the stimulus by the same rule.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is changed in place and always accepted, so no typed character is refused. Each
    // character is replaced by exactly one, which keeps the cursor position valid.
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            c = AnswerBoxCase(c);
        return Acceptable;
    }
};

// The panels holdsFocusOutside looks through. A new StripPanel value has to be added here, in
// hideAllBut, and in the switches of box and firstControl.
constexpr StripPanel kPanels[] = {StripPanel::AnotherSubject, StripPanel::Ask,
                                  StripPanel::Answer,         StripPanel::ShowGraph,
                                  StripPanel::Graph,          StripPanel::PairChoice};
} // namespace

QuestionStrip::QuestionStrip(QWidget* window) {
    // Created in the order they lie on each other, the lowest first.
    const auto panel = [window](const char* name) {
        return MakeControl<QGroupBox>(window, name, 272, 408, 361, 49);
    };
    gbMenu4 = panel("gbMenu4");
    gbMenu3 = panel("gbMenu3");
    gbMenu5 = panel("gbMenu5");
    gbMenu6 = panel("gbMenu6");
    gbMenu7 = panel("gbMenu7");
    gbMenu8 = panel("gbMenu8");

    const QString yes = QCoreApplication::translate("QuestionStrip", "Да");
    const QString no = QCoreApplication::translate("QuestionStrip", "Нет");
    lbMenu3 = MakeControl<QLabel>(gbMenu3, "lbMenu3", 8, 24, 111, 16,
                                  QCoreApplication::translate("QuestionStrip", "Провести опыт ?"));
    btOk3 = MakeControl<QPushButton>(gbMenu3, "btOk3", 152, 16, 89, 25, yes);
    btClose3 = MakeControl<QPushButton>(gbMenu3, "btClose3", 256, 16, 89, 25, no);

    lbMenu4 = MakeControl<QLabel>(gbMenu4, "lbMenu4", 8, 24, 121, 16,
                                  QCoreApplication::translate("QuestionStrip", "Другой человек ?"));
    lbOk4 = MakeControl<QPushButton>(gbMenu4, "lbOk4", 152, 16, 89, 25, yes);
    btClose4 = MakeControl<QPushButton>(gbMenu4, "btClose4", 256, 16, 89, 25, no);

    lbMenu5 = MakeControl<QLabel>(gbMenu5, "lbMenu5", 8, 24, 128, 16,
                                  QCoreApplication::translate("QuestionStrip", "Введите увиденое"));
    edMenu5 = MakeControl<QLineEdit>(gbMenu5, "edMenu5", 144, 16, 97, 25);
    edMenu5->setValidator(new UpperCaseValidator(edMenu5));
    btOk5 = MakeControl<QPushButton>(gbMenu5, "btOk5", 256, 16, 89, 25, yes);

    lbMenu6 =
        MakeControl<QLabel>(gbMenu6, "lbMenu6", 8, 24, 127, 16,
                            QCoreApplication::translate("QuestionStrip", "Показать график ?"));
    btOk6 = MakeControl<QPushButton>(gbMenu6, "btOk6", 144, 16, 89, 25, yes);
    btClose6 = MakeControl<QPushButton>(gbMenu6, "btClose6", 248, 16, 89, 25, no);

    btOk7 = MakeControl<QPushButton>(gbMenu7, "btOk7", 136, 16, 89, 25, yes);

    Label1 = MakeControl<QLabel>(gbMenu8, "Label1", 16, 16, 119, 16,
                                 QCoreApplication::translate("QuestionStrip", "Сравнить людей :"));
    Label2 = MakeControl<QLabel>(gbMenu8, "Label2", 192, 16, 8, 16,
                                 QCoreApplication::translate("QuestionStrip", "и"));
    btOk8 = MakeControl<QPushButton>(gbMenu8, "btOk8", 256, 16, 89, 25, yes);
    edM82 = MakeControl<QLineEdit>(gbMenu8, "edM82", 208, 16, 33, 25);
    edM81 = MakeControl<QLineEdit>(gbMenu8, "edM81", 152, 16, 33, 24);

    nameForAssistiveTechnology();

    connect(btOk3, &QPushButton::clicked, this, &QuestionStrip::trialAsked);
    connect(btClose3, &QPushButton::clicked, this, &QuestionStrip::trialsRefused);
    connect(lbOk4, &QPushButton::clicked, this, &QuestionStrip::anotherSubject);
    connect(btClose4, &QPushButton::clicked, this, &QuestionStrip::noOtherSubject);
    connect(btOk5, &QPushButton::clicked, this, &QuestionStrip::confirmAnswer);
    connect(btOk6, &QPushButton::clicked, this, &QuestionStrip::graphAsked);
    connect(btClose6, &QPushButton::clicked, this, &QuestionStrip::graphRefused);
    connect(btOk7, &QPushButton::clicked, this, &QuestionStrip::graphSeen);
    connect(btOk8, &QPushButton::clicked, this, &QuestionStrip::choosePair);
    edMenu5->installEventFilter(this);
}

void QuestionStrip::nameForAssistiveTechnology() {
    lbMenu5->setBuddy(edMenu5);
    Label1->setBuddy(edM81);
    Label2->setBuddy(edM82);
    edM81->setAccessibleName(
        QCoreApplication::translate("QuestionStrip", "Сравнить людей: первый номер"));
    edM82->setAccessibleName(
        QCoreApplication::translate("QuestionStrip", "Сравнить людей: второй номер"));
    // The panels have no caption; each is named by its question.
    gbMenu3->setAccessibleName(lbMenu3->text());
    gbMenu4->setAccessibleName(lbMenu4->text());
    gbMenu5->setAccessibleName(lbMenu5->text());
    gbMenu6->setAccessibleName(lbMenu6->text());
    gbMenu7->setAccessibleName(QCoreApplication::translate("QuestionStrip", "График"));
    gbMenu8->setAccessibleName(Label1->text());
}

QGroupBox* QuestionStrip::box(StripPanel panel) const {
    switch (panel) {
    case StripPanel::AnotherSubject:
        return gbMenu4;
    case StripPanel::Ask:
        return gbMenu3;
    case StripPanel::Answer:
        return gbMenu5;
    case StripPanel::ShowGraph:
        return gbMenu6;
    case StripPanel::Graph:
        return gbMenu7;
    case StripPanel::PairChoice:
        return gbMenu8;
    }
    // Reached only by a value that is none of the enumerators; it falls back to the Ask panel, as
    // firstControl falls back to that panel's button.
    return gbMenu3;
}

// The answer panel starts in its text field, ready for typing. The pair panel starts on its
// button, not in a number field.
QWidget* QuestionStrip::firstControl(StripPanel panel) const {
    switch (panel) {
    case StripPanel::AnotherSubject:
        return lbOk4;
    case StripPanel::Ask:
        return btOk3;
    case StripPanel::Answer:
        return edMenu5;
    case StripPanel::ShowGraph:
        return btOk6;
    case StripPanel::Graph:
        return btOk7;
    case StripPanel::PairChoice:
        return btOk8;
    }
    return btOk3;
}

// The given panel is left as it is, so it stays hidden if it was hidden until show is called.
void QuestionStrip::hideAllBut(StripPanel panel) {
    // In the order the window's state lists them: gbMenu3 to gbMenu8.
    for (StripPanel other : {StripPanel::Ask, StripPanel::AnotherSubject, StripPanel::Answer,
                             StripPanel::ShowGraph, StripPanel::Graph, StripPanel::PairChoice})
        if (other != panel)
            box(other)->setVisible(false);
}

void QuestionStrip::show(StripPanel panel) {
    box(panel)->setVisible(true);
}

// To be asked before hideAllBut: Qt moves the focus away from a widget that is being hidden, and
// the answer would then be lost.
bool QuestionStrip::holdsFocusOutside(StripPanel panel) const {
    for (StripPanel other : kPanels)
        if (other != panel && HoldsFocus(box(other)))
            return true;
    return false;
}

// Both branches set the focus and differ only in the reason. With the Tab reason a line edit with
// no selection selects all its text, so typing replaces it. A disabled button takes no focus, so
// for the Ask panel enableAsk has to come first.
void QuestionStrip::focus(StripPanel panel, bool always) {
    if (always)
        firstControl(panel)->setFocus();
    else
        firstControl(panel)->setFocus(Qt::TabFocusReason);
}

// The argument is the wanted state, not a command: false disables both buttons, true changes
// nothing. enableAsk is the other half and acts only on true, so one flag can be given to both at
// different points of an update.
void QuestionStrip::disableAsk(bool enabled) {
    if (enabled)
        return;
    btOk3->setEnabled(false);
    btClose3->setEnabled(false);
}

void QuestionStrip::enableAsk(bool enabled) {
    if (!enabled)
        return;
    btOk3->setEnabled(true);
    btClose3->setEnabled(true);
}

void QuestionStrip::clearAnswer() {
    edMenu5->setText(QString());
}

// The true marks an answer confirmed from the keyboard; confirmAnswer sends false for the button.
// Other keys are ignored here.
void QuestionStrip::keyDown(int key) {
    // The shift state plays no part: Enter with Shift or Ctrl confirms as well.
    if (key == kKeyEnter)
        emit answered(edMenu5->text(), true);
}

void QuestionStrip::confirmAnswer() {
    emit answered(edMenu5->text(), false);
}

// The numbers leave as the typed text; reading them is left to the receiver.
void QuestionStrip::choosePair() {
    emit pairChosen(edM81->text(), edM82->text());
}

bool QuestionStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edMenu5 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are two key codes in Qt; both become kKeyEnter, so either
        // confirms.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        keyDown(enter ? kKeyEnter : key);
    }
    // The key is not consumed here, so the field still receives it and ordinary typing works.
    return QObject::eventFilter(watched, event);
}

QWidget* QuestionStrip::chainTabs(QWidget* after) {
    // One chain serves all the panels, since Tab passes over hidden controls. The another-subject
    // buttons come before the Ask buttons, as their panels do in the order of creation.
    return ChainTabs(after, {lbOk4, btClose4, btOk3, btClose3, edMenu5, btOk5, btOk6, btClose6,
                             btOk7, btOk8, edM82, edM81});
}
