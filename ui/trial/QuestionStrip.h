#pragma once

#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The panels of the question strip under the work area, in the order they
// lie on each other, the lowest first.
enum class StripPanel {
    AnotherSubject, // gbMenu4, "Другой человек ?"
    Ask,            // gbMenu3, "Провести опыт ?"
    Answer,         // gbMenu5, "Введите увиденое"
    ShowGraph,      // gbMenu6, "Показать график ?"
    Graph,          // gbMenu7, the graph's "Да"
    PairChoice,     // gbMenu8, "Сравнить людей :"
};

// What the experiment's flow asks of the question strip.
class StripView {
public:
    virtual ~StripView() = default;
    // A state's panel in two steps: every other panel hidden, then it shown.
    // A panel shown on its own comes over the others without hiding them.
    virtual void hideAllBut(StripPanel panel) = 0;
    virtual void show(StripPanel panel) = 0;
    // Whether the keyboard is in one of the panels other than `panel`.
    virtual bool holdsFocusOutside(StripPanel panel) const = 0;
    // The keyboard to the panel's first control: `always`, or as the tab key
    // would take it there.
    virtual void focus(StripPanel panel, bool always) = 0;
    // The two buttons of "Провести опыт ?", in the two steps of a change of
    // state: disabled first, enabled after.
    virtual void disableAsk(bool enabled) = 0;
    virtual void enableAsk(bool enabled) = 0;
    // The answer box emptied for the next answer.
    virtual void clearAnswer() = 0;
};

// The question strip (gbMenu3 to gbMenu8): what the operator and the subject
// press or type there, and the panel the flow puts in use.
class QuestionStrip : public QObject, public StripView {
    Q_OBJECT
public:
    // The panels go onto the window as its next children.
    explicit QuestionStrip(QWidget* window);

    void hideAllBut(StripPanel panel) override;
    void show(StripPanel panel) override;
    bool holdsFocusOutside(StripPanel panel) const override;
    void focus(StripPanel panel, bool always) override;
    void disableAsk(bool enabled) override;
    void enableAsk(bool enabled) override;
    void clearAnswer() override;

    // A key pressed in the answer box (Enter as kKeyEnter): Enter confirms.
    void keyDown(int key);
    // "Да" of the answer and of the pair of subjects.
    void confirmAnswer();
    void choosePair();
    // The key code of Enter as the answer box reports it.
    static constexpr int kKeyEnter = 13;

    // Chains the panels' controls into the tab order after `after`; returns the last.
    QWidget* chainTabs(QWidget* after);

signals:
    void trialAsked();    // "Да" to "Провести опыт ?"
    void trialsRefused(); // "Нет" to it
    void anotherSubject();
    void noOtherSubject();
    // The answer as typed, confirmed with "Да" or (byKey) Enter.
    void answered(const QString& text, bool byKey);
    void graphAsked();
    void graphRefused();
    void graphSeen();
    // The two subject numbers as typed, left and right of "и".
    void pairChosen(const QString& first, const QString& second);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* box(StripPanel panel) const;
    QWidget* firstControl(StripPanel panel) const;
    void nameForAssistiveTechnology();

    QGroupBox* gbMenu4;
    QGroupBox* gbMenu3;
    QGroupBox* gbMenu5;
    QGroupBox* gbMenu6;
    QGroupBox* gbMenu7;
    QGroupBox* gbMenu8;
    QLabel* lbMenu3;
    QPushButton* btOk3;
    QPushButton* btClose3;
    QLabel* lbMenu4;
    QPushButton* lbOk4;
    QPushButton* btClose4;
    QLabel* lbMenu5;
    QLineEdit* edMenu5;
    QPushButton* btOk5;
    QLabel* lbMenu6;
    QPushButton* btOk6;
    QPushButton* btClose6;
    QPushButton* btOk7;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btOk8;
    QLineEdit* edM82;
    QLineEdit* edM81;
};
