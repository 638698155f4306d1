#include "app/TfmForm.h"

#include "flow/Flow.h"
#include "flow/FlowState.h"
#include "params/ParameterTables.h"
#include "params/Preview.h"
#include "params/Validation.h"
#include "platform/ColorDialog.h"
#include "platform/Conversions.h"
#include "platform/FileDialog.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "results/ResultsCopy.h"
#include "trial/Exposure.h"
#include "trial/Presentation.h"
#include "trial/Scoring.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace {

template <typename Widget>
Widget* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

template <typename Widget>
Widget* make(QWidget* parent, const char* name, int left, int top, int width, int height,
             const QString& caption) {
    auto* widget = make<Widget>(parent, name, left, top, width, height);
    if constexpr (std::is_same_v<Widget, QGroupBox>)
        widget->setTitle(caption);
    else
        widget->setText(caption);
    return widget;
}

QComboBox* makeCombo(QWidget* parent, const char* name, int left, int top, int width,
                     const QStringList& items, const QString& text) {
    auto* combo = make<QComboBox>(parent, name, left, top, width, 24);
    combo->setEditable(true);
    // Typed text stays exactly as typed: no completion, no new list items.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(4);
    combo->addItems(items);
    combo->setEditText(text);
    return combo;
}

// A box that lists a table's texts, starting at the text of a value.
template <typename T>
QComboBox* tableCombo(QWidget* parent, const char* name, int left, int top, int width,
                      ParameterTable<T> table, const T& initial) {
    return makeCombo(parent, name, left, top, width, ChoiceTexts(table),
                     ChoiceText(table, initial));
}

// Letters typed into the answer box become capitals as they are typed,
// keeping the text's length. The scoring reads the stimulus by the same rule.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            c = AnswerBoxCase(c);
        return Acceptable;
    }
};

} // namespace

TfmForm::TfmForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmForm"));
    setWindowTitle(
        QStringLiteral("Эргономическое исследование восприятия  человеком зрительной информации."));
    setFont(WindowFont());
    resize(kClientWidth, kClientHeight);
    move(0, -3);
    buildControls();
    bindEvents();
    setTabOrders();
    EnterState(*this, FlowState::FormChoice);
    MessageBox::SetOwner(this);
    FileDialog::SetOwner(this);
    TColorDialog::SetOwner(this);
    setAccessibleNames();
}

TfmForm::~TfmForm() = default;

std::unique_ptr<TfmForm> TfmForm::Create() {
    auto form = std::make_unique<TfmForm>();
    form->FormCreate();
    return form;
}

void TfmForm::buildControls() {
    // Created in the order of the layout: later siblings lie above earlier ones.
    gbMenu1 =
        make<QGroupBox>(this, "gbMenu1", 8, 8, 257, 89, QStringLiteral(" Форма эксперимента "));
    gbGraph = make<QGroupBox>(this, "gbGraph", 272, 8, 361, 401, QStringLiteral(" Рабочая зона "));
    gbMenu2 = make<QGroupBox>(this, "gbMenu2", 8, 8, 257, 449,
                              QStringLiteral(" Параменры эксперимента "));
    gbMenu4 = make<QGroupBox>(this, "gbMenu4", 272, 408, 361, 49);
    gbMenu3 = make<QGroupBox>(this, "gbMenu3", 272, 408, 361, 49);
    gbMenu5 = make<QGroupBox>(this, "gbMenu5", 272, 408, 361, 49);
    gbMenu6 = make<QGroupBox>(this, "gbMenu6", 272, 408, 361, 49);
    gbMenu7 = make<QGroupBox>(this, "gbMenu7", 272, 408, 361, 49);
    gbMenu8 = make<QGroupBox>(this, "gbMenu8", 272, 408, 361, 49);

    tmExp = new TTimer(this);
    tmExp->setObjectName(QStringLiteral("tmExp"));
    tmExp->setInterval(kTimerTickMs);

    btOk1 = make<QPushButton>(gbMenu1, "btOk1", 32, 48, 89, 33, QStringLiteral("Далее"));
    btClose1 = make<QPushButton>(gbMenu1, "btClose1", 136, 48, 89, 33, QStringLiteral("Выход"));
    rbFoEx1 =
        make<QRadioButton>(gbMenu1, "rbFoEx1", 8, 24, 145, 17, QStringLiteral("Индивидуальная"));
    rbFoEx2 = make<QRadioButton>(gbMenu1, "rbFoEx2", 152, 24, 89, 17, QStringLiteral("Групповая"));
    rbFoEx1->setChecked(true);

    pbGraph = make<TPaintBox>(gbGraph, "pbGraph", 8, 16, 345, 377);
    pbGraph->PaintFont = TFont{};
    sgTab = make<TStringGrid>(gbGraph, "sgTab", 8, 16, 345, 377);
    sgTab->setColCount(2);
    sgTab->setRowCount(2);

    lbPaEx1 = make<QLabel>(gbMenu2, "lbPaEx1", 8, 24, 110, 16, QStringLiteral("Размер символа"));
    lbPaEx5 = make<QLabel>(gbMenu2, "lbPaEx5", 8, 160, 106, 16, QStringLiteral("Экспозиция min"));
    lbPaEx6 = make<QLabel>(gbMenu2, "lbPaEx6", 8, 184, 110, 16, QStringLiteral("Экспозиция max"));
    lbPaEx7 =
        make<QLabel>(gbMenu2, "lbPaEx7", 8, 208, 130, 16, QStringLiteral("Количество опытов"));
    lbPaEx8 = make<QLabel>(gbMenu2, "lbPaEx8", 8, 296, 110, 16, QStringLiteral("Набор символов"));
    lbPaEx9 = make<QLabel>(gbMenu2, "lbPaEx9", 8, 320, 104, 16, QStringLiteral("Тип формуляра"));
    lbPaEx10 = make<QLabel>(gbMenu2, "lbPaEx10", 8, 344, 107, 16, QStringLiteral("Число символов"));
    lbPaEx11 =
        make<QLabel>(gbMenu2, "lbPaEx11", 8, 368, 147, 16, QStringLiteral("Доверит. вероятность"));

    // Each box lists its table's texts and starts at the value a series has
    // by default.
    const ExperimentParameters defaults;
    cbPaEx1 = tableCombo(gbMenu2, "cbPaEx1", 208, 24, 41, SymbolSizeTable(), defaults.symbolSize);
    cbPaEx2 = tableCombo(gbMenu2, "cbPaEx2", 192, 160, 57, ExposureTable(), defaults.minExposureMs);
    cbPaEx3 = tableCombo(gbMenu2, "cbPaEx3", 192, 184, 57, ExposureTable(), defaults.maxExposureMs);
    cbPaEx4 =
        tableCombo(gbMenu2, "cbPaEx4", 192, 208, 57, TrialCountTable(), defaults.trialsPerStep);
    cbPaEx5 = tableCombo(gbMenu2, "cbPaEx5", 128, 296, 121, SymbolSetTable(), defaults.symbolSet);
    cbPaEx6 = tableCombo(gbMenu2, "cbPaEx6", 128, 320, 121, LayoutTable(), defaults.layout);
    cbPaEx7 =
        tableCombo(gbMenu2, "cbPaEx7", 208, 344, 41, SymbolCountTable(), defaults.symbolCount);
    cbPaEx8 = makeCombo(gbMenu2, "cbPaEx8", 168, 368, 81, ChoiceTexts(ConfidenceTable()),
                        defaults.confidenceText);
    gbPaEx1 = make<QGroupBox>(gbMenu2, "gbPaEx1", 8, 48, 241, 105, QStringLiteral(" Цвета "));
    gbPaEx2 =
        make<QGroupBox>(gbMenu2, "gbPaEx2", 8, 232, 241, 57, QStringLiteral(" Количество окон "));
    btOk2 = make<QPushButton>(gbMenu2, "btOk2", 32, 408, 89, 33, QStringLiteral("Далее"));
    btClose2 = make<QPushButton>(gbMenu2, "btClose2", 136, 408, 89, 33, QStringLiteral("Назад"));

    lbPaEx2 = make<QLabel>(gbPaEx1, "lbPaEx2", 8, 24, 38, 16, QStringLiteral("Фона"));
    lbPaEx3 = make<QLabel>(gbPaEx1, "lbPaEx3", 8, 48, 33, 16, QStringLiteral("Окна"));
    lbPaEx4 = make<QLabel>(gbPaEx1, "lbPaEx4", 8, 72, 58, 16, QStringLiteral("Символа"));
    btCv1 = make<QPushButton>(gbPaEx1, "btCv1", 80, 24, 153, 25, QStringLiteral("Настроить"));
    btCv2 = make<QPushButton>(gbPaEx1, "btCv2", 80, 48, 153, 25, QStringLiteral("Настроить"));
    btCv3 = make<QPushButton>(gbPaEx1, "btCv3", 80, 72, 153, 25, QStringLiteral("Настроить"));

    ckbPaEx1 = make<QCheckBox>(gbPaEx2, "ckbPaEx1", 136, 16, 17, 17);
    ckbPaEx2 = make<QCheckBox>(gbPaEx2, "ckbPaEx2", 216, 16, 17, 17);
    ckbPaEx3 = make<QCheckBox>(gbPaEx2, "ckbPaEx3", 176, 24, 17, 17);
    ckbPaEx4 = make<QCheckBox>(gbPaEx2, "ckbPaEx4", 136, 32, 17, 17);
    ckbPaEx5 = make<QCheckBox>(gbPaEx2, "ckbPaEx5", 216, 32, 17, 17);
    ckbPaEx3->setChecked(true);

    lbMenu3 = make<QLabel>(gbMenu3, "lbMenu3", 8, 24, 111, 16, QStringLiteral("Провести опыт ?"));
    btOk3 = make<QPushButton>(gbMenu3, "btOk3", 152, 16, 89, 25, QStringLiteral("Да"));
    btClose3 = make<QPushButton>(gbMenu3, "btClose3", 256, 16, 89, 25, QStringLiteral("Нет"));

    lbMenu4 = make<QLabel>(gbMenu4, "lbMenu4", 8, 24, 121, 16, QStringLiteral("Другой человек ?"));
    lbOk4 = make<QPushButton>(gbMenu4, "lbOk4", 152, 16, 89, 25, QStringLiteral("Да"));
    btClose4 = make<QPushButton>(gbMenu4, "btClose4", 256, 16, 89, 25, QStringLiteral("Нет"));

    lbMenu5 = make<QLabel>(gbMenu5, "lbMenu5", 8, 24, 128, 16, QStringLiteral("Введите увиденое"));
    edMenu5 = make<QLineEdit>(gbMenu5, "edMenu5", 144, 16, 97, 25);
    edMenu5->setValidator(new UpperCaseValidator(edMenu5));
    btOk5 = make<QPushButton>(gbMenu5, "btOk5", 256, 16, 89, 25, QStringLiteral("Да"));

    lbMenu6 = make<QLabel>(gbMenu6, "lbMenu6", 8, 24, 127, 16, QStringLiteral("Показать график ?"));
    btOk6 = make<QPushButton>(gbMenu6, "btOk6", 144, 16, 89, 25, QStringLiteral("Да"));
    btClose6 = make<QPushButton>(gbMenu6, "btClose6", 248, 16, 89, 25, QStringLiteral("Нет"));

    btOk7 = make<QPushButton>(gbMenu7, "btOk7", 136, 16, 89, 25, QStringLiteral("Да"));

    Label1 = make<QLabel>(gbMenu8, "Label1", 16, 16, 119, 16, QStringLiteral("Сравнить людей :"));
    Label2 = make<QLabel>(gbMenu8, "Label2", 192, 16, 8, 16, QStringLiteral("и"));
    btOk8 = make<QPushButton>(gbMenu8, "btOk8", 256, 16, 89, 25, QStringLiteral("Да"));
    edM82 = make<QLineEdit>(gbMenu8, "edM82", 208, 16, 33, 25);
    edM81 = make<QLineEdit>(gbMenu8, "edM81", 152, 16, 33, 24);
}

void TfmForm::bindEvents() {
    const auto click = [this](QPushButton* button, void (TfmForm::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(btOk1, &TfmForm::btOk1Click);
    click(btClose1, &TfmForm::btClose1Click);
    click(btCv1, &TfmForm::btCv1Click);
    click(btCv2, &TfmForm::btCv2Click);
    click(btCv3, &TfmForm::btCv3Click);
    click(btOk2, &TfmForm::btOk2Click);
    click(btClose2, &TfmForm::btClose2Click);
    click(btOk3, &TfmForm::btOk3Click);
    click(btClose3, &TfmForm::btClose3Click);
    click(btOk5, &TfmForm::btOk5Click);
    click(lbOk4, &TfmForm::lbOk4Click);
    click(btClose4, &TfmForm::btClose4Click);
    click(btOk6, &TfmForm::btOk6Click);
    click(btClose6, &TfmForm::btClose6Click);
    click(btOk7, &TfmForm::btOk7Click);
    click(btOk8, &TfmForm::btOk8Click);

    // A combo box's change is the operator's: typing, or picking from the
    // list. Text the program sets does not count as a change.
    const auto change = [this](QComboBox* combo, void (TfmForm::*handler)()) {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, handler] { (this->*handler)(); });
        connect(combo, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
    };
    change(cbPaEx1, &TfmForm::cbPaEx1Change);
    change(cbPaEx6, &TfmForm::cbPaEx6Change);

    pbGraph->OnPaint = [this] { pbGraphPaint(); };
    tmExp->OnTimer = [this] { tmExpTimer(); };
    edMenu5->installEventFilter(this);
    // Beyond the experiment's own events: the results can go into a report.
    InstallResultsCopy(*this);
}

void TfmForm::setTabOrders() {
    // Depth first, each parent's children by their tab order.
    const QList<QWidget*> chain = {
        btOk1,    btClose1, rbFoEx1,  rbFoEx2,                                       // gbMenu1
        sgTab,                                                                       // gbGraph
        cbPaEx1,  cbPaEx2,  cbPaEx3,  cbPaEx4,  cbPaEx5,  cbPaEx6, cbPaEx7, cbPaEx8, // gbMenu2
        btCv1,    btCv2,    btCv3,                                                   // gbPaEx1
        ckbPaEx1, ckbPaEx2, ckbPaEx3, ckbPaEx4, ckbPaEx5,                            // gbPaEx2
        btOk2,    btClose2, lbOk4,    btClose4,                                      // gbMenu4
        btOk3,    btClose3,                                                          // gbMenu3
        edMenu5,  btOk5,                                                             // gbMenu5
        btOk6,    btClose6,                                                          // gbMenu6
        btOk7,                                                                       // gbMenu7
        btOk8,    edM82,    edM81,                                                   // gbMenu8
    };
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TfmForm::setAccessibleNames() {
    // A label names the control beside it through the buddy relation; a combo
    // box's own name is its text, so its edit line carries the label too.
    const auto label = [](QLabel* lb, QWidget* control) {
        lb->setBuddy(control);
        if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->lineEdit()->setAccessibleName(lb->text());
    };
    label(lbPaEx1, cbPaEx1);
    label(lbPaEx5, cbPaEx2);
    label(lbPaEx6, cbPaEx3);
    label(lbPaEx7, cbPaEx4);
    label(lbPaEx8, cbPaEx5);
    label(lbPaEx9, cbPaEx6);
    label(lbPaEx10, cbPaEx7);
    label(lbPaEx11, cbPaEx8);
    label(lbMenu5, edMenu5);
    label(Label1, edM81);
    label(Label2, edM82);
    edM81->setAccessibleName(QStringLiteral("Сравнить людей: первый номер"));
    edM82->setAccessibleName(QStringLiteral("Сравнить людей: второй номер"));

    // The three colour buttons share one caption; the row says which colour.
    btCv1->setAccessibleName(QStringLiteral("Настроить цвет фона"));
    btCv2->setAccessibleName(QStringLiteral("Настроить цвет окна"));
    btCv3->setAccessibleName(QStringLiteral("Настроить цвет символа"));

    // The window boxes have no caption: they are named after their places.
    ckbPaEx1->setAccessibleName(QStringLiteral("Окно вверху слева"));
    ckbPaEx2->setAccessibleName(QStringLiteral("Окно вверху справа"));
    ckbPaEx3->setAccessibleName(QStringLiteral("Окно в центре"));
    ckbPaEx4->setAccessibleName(QStringLiteral("Окно внизу слева"));
    ckbPaEx5->setAccessibleName(QStringLiteral("Окно внизу справа"));

    for (QGroupBox* box : {gbMenu1, gbGraph, gbMenu2, gbPaEx1, gbPaEx2})
        box->setAccessibleName(box->title().trimmed());
    // The question panels have no caption; each is named by its question.
    gbMenu3->setAccessibleName(lbMenu3->text());
    gbMenu4->setAccessibleName(lbMenu4->text());
    gbMenu5->setAccessibleName(lbMenu5->text());
    gbMenu6->setAccessibleName(lbMenu6->text());
    gbMenu7->setAccessibleName(QStringLiteral("График"));
    gbMenu8->setAccessibleName(Label1->text());

    pbGraph->setAccessibleName(QStringLiteral("Изображение рабочей зоны"));
    sgTab->setAccessibleName(QStringLiteral("Таблица результатов"));
}

void TfmForm::run(void (*handler)(TfmForm&)) {
    run([this, handler] { handler(*this); });
}

void TfmForm::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EConvertError& error) {
        ShowMessage(error.message());
    }
}

void TfmForm::closeEvent(QCloseEvent* event) {
    // Nothing runs after the window has gone: a pending exposure is dropped.
    tmExp->setEnabled(false);
    exposure.reset();
    QWidget::closeEvent(event);
}

bool TfmForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edMenu5 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        OnKeyDown(enter ? kKeyEnter : key);
    }
    return QWidget::eventFilter(watched, event);
}

void TfmForm::FormCreate() {
    run(::FormCreate);
}

void TfmForm::btOk1Click() {
    EnterState(*this, FlowState::Parameters);
}

void TfmForm::btClose1Click() {
    close();
}

void TfmForm::btClose2Click() {
    EnterState(*this, FlowState::FormChoice);
}

void TfmForm::cbPaEx1Change() {
    run(::cbPaEx1Change);
}
void TfmForm::cbPaEx6Change() {
    run(::cbPaEx6Change);
}
void TfmForm::btCv1Click() {
    run(::btCv1Click);
}
void TfmForm::btCv2Click() {
    run(::btCv2Click);
}
void TfmForm::btCv3Click() {
    run(::btCv3Click);
}
void TfmForm::btOk2Click() {
    run(::btOk2Click);
}
void TfmForm::pbGraphPaint() {
    run(::pbGraphPaint);
}
void TfmForm::btOk3Click() {
    run(::btOk3Click);
}
void TfmForm::btClose3Click() {
    run(::btClose3Click);
}
void TfmForm::tmExpTimer() {
    run(::tmExpTimer);
}
void TfmForm::OnKeyDown(int key) {
    run([this, key] { ::OnKeyDown(*this, key); });
}
void TfmForm::btOk5Click() {
    run(::btOk5Click);
}
void TfmForm::lbOk4Click() {
    run(::lbOk4Click);
}
void TfmForm::btClose4Click() {
    run(::btClose4Click);
}
void TfmForm::btOk6Click() {
    run(::btOk6Click);
}
void TfmForm::btClose6Click() {
    run(::btClose6Click);
}
void TfmForm::btOk7Click() {
    run(::btOk7Click);
}
void TfmForm::btOk8Click() {
    run(::btOk8Click);
}
void TfmForm::cgPaEx1Change() {
    run(DrawWorkArea);
}
void TfmForm::cgPaEx2Change() {
    run(DrawWorkArea);
}
void TfmForm::cgPaEx3Change() {
    run(DrawWorkArea);
}
