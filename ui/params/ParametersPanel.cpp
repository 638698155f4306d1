#include "params/ParametersPanel.h"

#include "params/ParameterRules.h"
#include "params/ParameterTables.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A box that lists a table's texts, starting at the text of a value.
template <typename T>
QComboBox* tableCombo(QWidget* parent, const char* name, int left, int top, int width,
                      ParameterTable<T> table, const T& initial) {
    QStringList shown;
    for (const QString& text : ChoiceTexts(table))
        shown << ShownChoiceText(text);
    return MakeCombo(parent, name, left, top, width, shown,
                     ShownChoiceText(ChoiceText(table, initial)));
}
} // namespace

ParametersPanel::ParametersPanel(QWidget* window, TColorDialog::Handler colourSeam)
    : m_colourSeam(std::move(colourSeam)) {
    // Has to come first: the control pointers have no value until build() sets them, and the
    // naming and the connections below use them.
    build(window);
    nameForAssistiveTechnology();

    connect(btOk2, &QPushButton::clicked, this, &ParametersPanel::accepted);
    connect(btClose2, &QPushButton::clicked, this, &ParametersPanel::back);
    // The number is the colour's row, which colourDialog() turns into one of the three dialogs.
    connect(btCv1, &QPushButton::clicked, this, [this] { chooseColour(1); });
    connect(btCv2, &QPushButton::clicked, this, [this] { chooseColour(2); });
    connect(btCv3, &QPushButton::clicked, this, [this] { chooseColour(3); });
    // A combo box's change is the operator's: typing, or picking from the
    // list. Text the program sets does not count as a change.
    connect(cbPaEx1->lineEdit(), &QLineEdit::textEdited, this, &ParametersPanel::previewChanged);
    connect(cbPaEx1, &QComboBox::activated, this, &ParametersPanel::previewChanged);
    connect(cbPaEx6->lineEdit(), &QLineEdit::textEdited, this, &ParametersPanel::layoutChanged);
    connect(cbPaEx6, &QComboBox::activated, this, &ParametersPanel::layoutChanged);
}

void ParametersPanel::build(QWidget* window) {
    gbMenu2 =
        MakeControl<QGroupBox>(window, "gbMenu2", 8, 8, 257, 449, tr(" Параменры эксперимента "));
    const auto label = [this](const char* name, int top, int width, const QString& text) {
        return MakeControl<QLabel>(gbMenu2, name, 8, top, width, 16, text);
    };
    lbPaEx1 = label("lbPaEx1", 24, 110, tr("Размер символа"));
    lbPaEx5 = label("lbPaEx5", 160, 106, tr("Экспозиция min"));
    lbPaEx6 = label("lbPaEx6", 184, 110, tr("Экспозиция max"));
    lbPaEx7 = label("lbPaEx7", 208, 130, tr("Количество опытов"));
    lbPaEx8 = label("lbPaEx8", 296, 110, tr("Набор символов"));
    lbPaEx9 = label("lbPaEx9", 320, 104, tr("Тип формуляра"));
    lbPaEx10 = label("lbPaEx10", 344, 107, tr("Число символов"));
    lbPaEx11 = label("lbPaEx11", 368, 147, tr("Доверит. вероятность"));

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
    cbPaEx8 = MakeCombo(gbMenu2, "cbPaEx8", 168, 368, 81, ChoiceTexts(ConfidenceTable()),
                        defaults.confidenceText);
    gbPaEx1 = MakeControl<QGroupBox>(gbMenu2, "gbPaEx1", 8, 48, 241, 105, tr(" Цвета "));
    gbPaEx2 = MakeControl<QGroupBox>(gbMenu2, "gbPaEx2", 8, 232, 241, 57, tr(" Количество окон "));
    btOk2 = MakeControl<QPushButton>(gbMenu2, "btOk2", 32, 408, 89, 33, tr("Далее"));
    btClose2 = MakeControl<QPushButton>(gbMenu2, "btClose2", 136, 408, 89, 33, tr("Назад"));

    lbPaEx2 = MakeControl<QLabel>(gbPaEx1, "lbPaEx2", 8, 24, 38, 16, tr("Фона"));
    lbPaEx3 = MakeControl<QLabel>(gbPaEx1, "lbPaEx3", 8, 48, 33, 16, tr("Окна"));
    lbPaEx4 = MakeControl<QLabel>(gbPaEx1, "lbPaEx4", 8, 72, 58, 16, tr("Символа"));
    const QString adjust = tr("Настроить");
    btCv1 = MakeControl<QPushButton>(gbPaEx1, "btCv1", 80, 24, 153, 25, adjust);
    btCv2 = MakeControl<QPushButton>(gbPaEx1, "btCv2", 80, 48, 153, 25, adjust);
    btCv3 = MakeControl<QPushButton>(gbPaEx1, "btCv3", 80, 72, 153, 25, adjust);

    // Like the five pips of a die, as the windows lie in the work area.
    ckbPaEx1 = MakeControl<QCheckBox>(gbPaEx2, "ckbPaEx1", 136, 16, 17, 17);
    ckbPaEx2 = MakeControl<QCheckBox>(gbPaEx2, "ckbPaEx2", 216, 16, 17, 17);
    ckbPaEx3 = MakeControl<QCheckBox>(gbPaEx2, "ckbPaEx3", 176, 24, 17, 17);
    ckbPaEx4 = MakeControl<QCheckBox>(gbPaEx2, "ckbPaEx4", 136, 32, 17, 17);
    ckbPaEx5 = MakeControl<QCheckBox>(gbPaEx2, "ckbPaEx5", 216, 32, 17, 17);
    ckbPaEx3->setChecked(true);
}

void ParametersPanel::nameForAssistiveTechnology() {
    // A label names the control beside it through the buddy relation; a combo
    // box's own name is its text, so its edit line carries the label too.
    const auto label = [](QLabel* lb, QComboBox* combo) {
        lb->setBuddy(combo);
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

    // The three colour buttons share one caption; the row says which colour.
    btCv1->setAccessibleName(tr("Настроить цвет фона"));
    btCv2->setAccessibleName(tr("Настроить цвет окна"));
    btCv3->setAccessibleName(tr("Настроить цвет символа"));

    // The window boxes have no caption: they are named after their places.
    ckbPaEx1->setAccessibleName(tr("Окно вверху слева"));
    ckbPaEx2->setAccessibleName(tr("Окно вверху справа"));
    ckbPaEx3->setAccessibleName(tr("Окно в центре"));
    ckbPaEx4->setAccessibleName(tr("Окно внизу слева"));
    ckbPaEx5->setAccessibleName(tr("Окно внизу справа"));

    for (QGroupBox* box : {gbMenu2, gbPaEx1, gbPaEx2})
        box->setAccessibleName(box->title().trimmed());
}

ParameterInputs ParametersPanel::typed(ExperimentForm form, int workWidth, int workHeight) const {
    ParameterInputs in;
    in.form = form;
    in.texts = {cbPaEx1->currentText(),
                cbPaEx2->currentText(),
                cbPaEx3->currentText(),
                cbPaEx4->currentText(),
                WrittenChoiceText(cbPaEx5->currentText()),
                WrittenChoiceText(cbPaEx6->currentText()),
                cbPaEx7->currentText(),
                cbPaEx8->currentText()};
    in.backgroundColour = cgCv1.Color.rgba();
    in.windowColour = cgCv2.Color.rgba();
    in.symbolColour = cgCv3.Color.rgba();
    in.windows = {ckbPaEx1->isChecked(), ckbPaEx2->isChecked(), ckbPaEx3->isChecked(),
                  ckbPaEx4->isChecked(), ckbPaEx5->isChecked()};
    in.workWidth = workWidth;
    in.workHeight = workHeight;
    return in;
}

// The symbol size stays a text, because it may be half typed; whoever draws the preview has to
// convert it and deal with a failure.
PreviewLook ParametersPanel::preview() const {
    return {cbPaEx1->currentText(), cgCv1.Color, cgCv2.Color, cgCv3.Color};
}

void ParametersPanel::setSymbolSize(const QString& text) {
    // Setting the text raises no change of the box.
    cbPaEx1->setEditText(text);
}

void ParametersPanel::setShown(bool shown) {
    gbMenu2->setVisible(shown);
}

void ParametersPanel::showParameters(const ExperimentParameters& p) {
    const ParameterTexts& t = p.texts;
    const std::pair<QComboBox*, QString> boxes[] = {
        {cbPaEx1, t.symbolSize},    {cbPaEx2, t.minExposure}, {cbPaEx3, t.maxExposure},
        {cbPaEx4, t.trialsPerStep}, {cbPaEx5, t.symbolSet},   {cbPaEx6, t.layout},
        {cbPaEx7, t.symbolCount},   {cbPaEx8, t.confidence}};
    for (const auto& [box, written] : boxes) {
        const QString text = ShownChoiceText(written);
        const int listed = box->findText(text);
        if (listed >= 0)
            box->setCurrentIndex(listed);
        else if (box->isEditable())
            box->setEditText(text);
    }
    cgCv1.Color = QColor::fromRgba(p.backgroundColour);
    cgCv2.Color = QColor::fromRgba(p.windowColour);
    cgCv3.Color = QColor::fromRgba(p.symbolColour);
    QCheckBox* windows[] = {ckbPaEx1, ckbPaEx2, ckbPaEx3, ckbPaEx4, ckbPaEx5};
    for (std::size_t i = 0; i < std::size(windows); ++i)
        windows[i]->setChecked(p.windows[i]);
    cbPaEx7->setEnabled(takesInput(cbPaEx7, m_access));
}

bool ParametersPanel::holdsFocus() const {
    return HoldsFocus(gbMenu2);
}

bool ParametersPanel::typedRowOrColumn() const {
    const std::optional<LayoutKind> layout =
        ChoiceByText(LayoutTable(), WrittenChoiceText(cbPaEx6->currentText()));
    return layout && IsRowOrColumn(*layout);
}

// The tests go from the strictest down. Under SecondSeries, for example, cbPaEx2 gets false,
// cbPaEx8 gets true, and cbPaEx1 falls through to the last line and gets true.
bool ParametersPanel::takesInput(const QWidget* control, ParameterAccess access) const {
    if (access == ParameterAccess::Locked)
        return false;
    // Depends on the layout alone once the panel is not locked, in a new experiment and a second
    // series alike.
    if (control == cbPaEx7)
        return typedRowOrColumn();
    // Same exposures and trials per step for the second series, and no way
    // back to another form of experiment; the confidence belongs to it alone.
    if (control == cbPaEx2 || control == cbPaEx3 || control == cbPaEx4 || control == btClose2)
        return access == ParameterAccess::NewExperiment;
    if (control == cbPaEx8)
        return access == ParameterAccess::SecondSeries;
    // What is left takes input under both accesses: symbol size, symbol set, layout, colours,
    // windows and btOk2.
    return true;
}

// disableFor() and enableFor() go through this list, so a control left out of it would keep its
// enabled state through every change of access.
QList<QWidget*> ParametersPanel::controls() const {
    return {cbPaEx1,  cbPaEx2,  cbPaEx3,  cbPaEx4,  cbPaEx5, cbPaEx6, cbPaEx7, cbPaEx8, ckbPaEx1,
            ckbPaEx2, ckbPaEx3, ckbPaEx4, ckbPaEx5, btCv1,   btCv2,   btCv3,   btOk2,   btClose2};
}

// Only switches controls off. Those the new access allows are not touched, and one that was off
// stays off until enableFor() is called with the same access.
void ParametersPanel::disableFor(ParameterAccess access) {
    m_access = access;
    for (QWidget* control : controls())
        if (!takesInput(control, access))
            control->setEnabled(false);
}

// The counterpart of disableFor(): it only switches on, so called alone it would leave open the
// controls that the earlier access allowed and this one does not.
void ParametersPanel::enableFor(ParameterAccess access) {
    m_access = access;
    for (QWidget* control : controls())
        if (takesInput(control, access))
            control->setEnabled(true);
}

void ParametersPanel::chooseColour(int row) {
    // The dialog is reached by reference, so a colour it takes on is the one that preview() and
    // typed() read afterwards.
    colourDialog(row).Execute(m_colourSeam);
    emit previewChanged();
}

void ParametersPanel::layoutChanged() {
    // The symbol count belongs to rows and columns only.
    cbPaEx7->setEnabled(takesInput(cbPaEx7, m_access));
}

// Any row other than 1 or 2 gives the third dialog; there is no check of the range.
TColorDialog& ParametersPanel::colourDialog(int row) {
    return row == 1 ? cgCv1 : row == 2 ? cgCv2 : cgCv3;
}

// Here the order counts, unlike in controls(): the combo boxes come first, then the colour
// buttons, the window boxes and the two push buttons.
QWidget* ParametersPanel::chainTabs(QWidget* after) {
    return ChainTabs(after, {cbPaEx1, cbPaEx2, cbPaEx3, cbPaEx4, cbPaEx5, cbPaEx6, cbPaEx7, cbPaEx8,
                             btCv1, btCv2, btCv3, ckbPaEx1, ckbPaEx2, ckbPaEx3, ckbPaEx4, ckbPaEx5,
                             btOk2, btClose2});
}
