// The form choice and the parameter panel each built alone on a bare window,
// driven through what they offer the rest of the program.

#include "TestSupport.h"

#include "params/FormPanel.h"
#include "params/ParametersPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Lets a data table carry the access value: addColumn and QFETCH pass their values through
// QVariant.
Q_DECLARE_METATYPE(ParameterAccess)

namespace {
// Searches the whole tree below the host by object name and by type. A missing control ends the
// run in qFatal, so callers use the result without a null check.
template <typename T> T* control(QWidget& host, const char* name) {
    T* found = host.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// isEnabled is the effective state, so a control inside a disabled parent counts as disabled too.
// The names come out in the order of this literal, not in that of the data rows, which is why the
// caller sorts both lists.
QStringList enabledNames(QWidget& host) {
    QStringList names;
    for (const char* name : {"cbPaEx1", "cbPaEx2", "cbPaEx3", "cbPaEx4", "cbPaEx5", "cbPaEx6",
                             "cbPaEx7", "cbPaEx8", "ckbPaEx1", "ckbPaEx2", "ckbPaEx3", "ckbPaEx4",
                             "ckbPaEx5", "btCv1", "btCv2", "btCv3", "btOk2", "btClose2"})
        if (control<QWidget>(host, name)->isEnabled())
            names << QString::fromLatin1(name);
    return names;
}

// The focus chain is a ring that also holds widgets the Tab key never stops at, so those without a
// focus policy or with a focus proxy are stepped over. The walk starts at the given widget itself.
// At least one widget in the ring must qualify, or the loop never ends; a count above their number
// goes round again and repeats names.
QStringList chainFrom(QWidget* first, int count) {
    QStringList names;
    for (QWidget* w = first; names.size() < count; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            names << w->objectName();
    return names;
}
} // namespace

// Each test builds its own host and panel, so nothing carries over from one to the next. The panel
// is declared after the host and therefore destroyed before it.
class TestParameterPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void formPanelReportsItsButtonsAndTheFormChosen() {
        QWidget host;
        FormPanel panel(&host);
        // Counts direct children only: the panel puts a single group box on the host and
        // everything else inside it.
        QCOMPARE(host.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly).size(), 1);
        QSignalSpy next(&panel, &FormPanel::next);
        QSignalSpy exit(&panel, &FormPanel::exit);
        QCOMPARE(panel.form(), ExperimentForm::Individual);
        control<QRadioButton>(host, "rbFoEx2")->click();
        QCOMPARE(panel.form(), ExperimentForm::Group);
        control<QPushButton>(host, "btOk1")->click();
        QCOMPARE(next.size(), 1);
        QCOMPARE(exit.size(), 0);
        control<QPushButton>(host, "btClose1")->click();
        QCOMPARE(exit.size(), 1);
        panel.setShown(false);
        // isHidden tells an explicit hide. The host is never shown here, so isVisible would be
        // false whatever setShown did.
        QVERIFY(control<QGroupBox>(host, "gbMenu1")->isHidden());
    }

    void formPanelKnowsWhereTheKeyboardIs() {
        QWidget host;
        FormPanel panel(&host);
        auto* outside = new QPushButton(&host);
        outside->move(300, 0);
        host.show();
        host.activateWindow();
        // A widget holds the keyboard only in the active window, so the focus checks below have to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        outside->setFocus();
        QVERIFY(!panel.holdsFocus());
        control<QPushButton>(host, "btClose1")->setFocus();
        QVERIFY(panel.holdsFocus());
        // The returned control is the last of the panel's own tab order, the fourth name in the
        // chain checked next. That is where a following panel could be hooked on.
        QCOMPARE(panel.chainTabs(nullptr), control<QWidget>(host, "rbFoEx2"));
        QCOMPARE(chainFrom(control<QWidget>(host, "btOk1"), 4),
                 (QStringList{"btOk1", "btClose1", "rbFoEx1", "rbFoEx2"}));
    }

    void accessDecidesWhichControlsTakeInput_data() {
        QTest::addColumn<ParameterAccess>("access");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("enabled");
        // The 16 controls open in a new experiment. Of the 18 that enabledNames looks at, cbPaEx7
        // depends on the layout and cbPaEx8 belongs to the second series.
        const QStringList all = {"cbPaEx1",  "cbPaEx2",  "cbPaEx3",  "cbPaEx4",
                                 "cbPaEx5",  "cbPaEx6",  "ckbPaEx1", "ckbPaEx2",
                                 "ckbPaEx3", "ckbPaEx4", "ckbPaEx5", "btCv1",
                                 "btCv2",    "btCv3",    "btOk2",    "btClose2"};
        // The second series drops four of the 16 and gains cbPaEx8, which makes 13; a row or a
        // column adds cbPaEx7 for 14.
        QStringList second = all;
        for (const char* kept : {"cbPaEx2", "cbPaEx3", "cbPaEx4", "btClose2"})
            second.removeAll(QString::fromLatin1(kept));
        second << "cbPaEx8";
        QTest::newRow("new experiment, matrix")
            << ParameterAccess::NewExperiment << "Матрица" << all;
        QTest::newRow("new experiment, row")
            << ParameterAccess::NewExperiment << "Строка" << all + QStringList{"cbPaEx7"};
        QTest::newRow("second series, cross") << ParameterAccess::SecondSeries << "Крест" << second;
        QTest::newRow("second series, column")
            << ParameterAccess::SecondSeries << "Столбец" << second + QStringList{"cbPaEx7"};
        QTest::newRow("locked, column") << ParameterAccess::Locked << "Столбец" << QStringList{};
    }
    void accessDecidesWhichControlsTakeInput() {
        QFETCH(ParameterAccess, access);
        QFETCH(QString, layout);
        QFETCH(QStringList, enabled);
        QWidget host;
        ParametersPanel panel(&host, {});
        // From every other access, so nothing is left from the one before.
        for (ParameterAccess before : {ParameterAccess::NewExperiment,
                                       ParameterAccess::SecondSeries, ParameterAccess::Locked}) {
            panel.disableFor(before);
            panel.enableFor(before);
            // The layout is set while the earlier access is still in force, under the lock as
            // well. The enableFor below must therefore settle cbPaEx7 from the text it finds, not
            // from a change it is told of.
            control<QComboBox>(host, "cbPaEx6")->setEditText(layout);
            panel.disableFor(access);
            panel.enableFor(access);
            QStringList got = enabledNames(host);
            got.sort();
            enabled.sort();
            QCOMPARE(got, enabled);
        }
    }

    // The symbol count follows the layout as it is typed, but never while
    // the panel is locked.
    void theSymbolCountFollowsTheLayout() {
        QWidget host;
        ParametersPanel panel(&host, {});
        auto* layout = control<QComboBox>(host, "cbPaEx6");
        auto* count = control<QComboBox>(host, "cbPaEx7");
        panel.disableFor(ParameterAccess::NewExperiment);
        panel.enableFor(ParameterAccess::NewExperiment);
        // The panel starts with the matrix layout, which has no use for a symbol count.
        QVERIFY(!count->isEnabled());
        TestSupport::pick(layout, QStringLiteral("Строка"));
        QVERIFY(count->isEnabled());
        TestSupport::typeInto(layout, QStringLiteral("Крест"));
        QVERIFY(!count->isEnabled());
        // Set before the lock, so the box already names a layout that would open the count. The
        // direct call to layoutChanged then shows that the lock wins over it.
        layout->setEditText(QStringLiteral("Столбец"));
        panel.disableFor(ParameterAccess::Locked);
        panel.layoutChanged();
        QVERIFY(!count->isEnabled());
    }

    void typedHoldsWhatThePanelShows() {
        QWidget host;
        TestSupport::ColourAnswerer colours;
        ParametersPanel panel(&host, colours.handler());
        TestSupport::typeInto(control<QComboBox>(host, "cbPaEx2"), QStringLiteral("110"));
        TestSupport::pick(control<QComboBox>(host, "cbPaEx5"), QStringLiteral("Буквы"));
        control<QCheckBox>(host, "ckbPaEx1")->setChecked(true);
        control<QCheckBox>(host, "ckbPaEx3")->setChecked(false);
        // Queued before the click, because the dialog is answered while the click is being
        // handled.
        colours.answers = {QColor(10, 20, 30)};
        control<QPushButton>(host, "btCv2")->click();

        const ParameterInputs in = panel.typed(ExperimentForm::Group, 345, 377);
        QCOMPARE(in.form, ExperimentForm::Group);
        // The texts stand in the order of the boxes cbPaEx1 to cbPaEx8: "110" typed into the
        // second comes second, "Буквы" picked in the fifth comes fifth. The other six are what the
        // panel starts with, and cbPaEx8 is reported though nobody touched it.
        QCOMPARE(in.texts,
                 (ParameterTexts{"3", "110", "990", "5", "Буквы", "Матрица", "1", "0,9545"}));
        QCOMPARE(QColor::fromRgba(in.backgroundColour), QColor(255, 255, 255));
        QCOMPARE(QColor::fromRgba(in.windowColour), QColor(10, 20, 30));
        QCOMPARE(QColor::fromRgba(in.symbolColour), QColor(255, 255, 255));
        QCOMPARE(in.windows, (std::array<bool, 5>{true, false, false, false, false}));
        // The work area's size is not the panel's own; it is handed to typed and comes back
        // unchanged.
        QCOMPARE(in.workWidth, 345);
        QCOMPARE(in.workHeight, 377);
        const PreviewLook look = panel.preview();
        QCOMPARE(look.symbolSize, QStringLiteral("3"));
        QCOMPARE(look.window, QColor(10, 20, 30));
    }

    // A colour dialog goes through the seam the panel was given; the preview
    // is drawn again whatever its answer, the symbol size only when the
    // operator changes it.
    void coloursAndTheSymbolSizeAskForThePreview() {
        QWidget host;
        TestSupport::ColourAnswerer colours;
        ParametersPanel panel(&host, colours.handler());
        QSignalSpy preview(&panel, &ParametersPanel::previewChanged);
        // The first dialog is confirmed, the second cancelled. One is opened by a direct call and
        // one by the button, and both must reach cgCv3.
        colours.answers = {QColor(1, 2, 3), std::nullopt};
        panel.chooseColour(3);
        control<QPushButton>(host, "btCv3")->click();
        QCOMPARE(colours.opened, (QStringList{"cgCv3", "cgCv3"}));
        // The second dialog opens on the colour the first one accepted, and the cancel leaves that
        // colour in place.
        QCOMPARE(colours.initialColours, (QList<QColor>{clWhite, QColor(1, 2, 3)}));
        QCOMPARE(panel.colourDialog(3).Color, QColor(1, 2, 3));
        QCOMPARE(preview.size(), 2);
        panel.setSymbolSize(QStringLiteral("5"));
        // Still two: a size set by the program does not ask for a preview.
        QCOMPARE(preview.size(), 2);
        TestSupport::typeInto(control<QComboBox>(host, "cbPaEx1"), QStringLiteral("4"));
        QCOMPARE(preview.size(), 2 + 1); // "4" typed over the selection
        QCOMPARE(panel.preview().symbolSize, QStringLiteral("4"));
    }

    void buttonsReportAcceptAndBack() {
        QWidget host;
        ParametersPanel panel(&host, {});
        QSignalSpy accepted(&panel, &ParametersPanel::accepted);
        QSignalSpy back(&panel, &ParametersPanel::back);
        // click does nothing on a disabled button, so this also shows that both buttons work on a
        // freshly built panel, before any enableFor. The second click on btClose2 is reported like
        // the first.
        control<QPushButton>(host, "btOk2")->click();
        control<QPushButton>(host, "btClose2")->click();
        control<QPushButton>(host, "btClose2")->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(back.size(), 2);
    }
};

// Supplies a main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestParameterPanels)
#include "tst_panels.moc"
