// The English interface: every text the window, its messages, the fit window
// and the report show is English, the journals keep their written names, and
// every control's text fits the control in both languages.

#include "../flow/FlowDriver.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "platform/Translations.h"
#include "results/ResultsFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

bool cyrillic(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(letters);
}

void addActions(const QWidget& w, QStringList& texts) {
    for (const QAction* a : w.actions())
        texts << a->text() << a->toolTip() << a->statusTip();
}

// Every text of `root` and its children a user reads or hears: titles,
// captions, items, tool tips, accessible names, actions. The answer box's
// text (what the subject typed) aside.
QStringList textsOf(const QWidget& root) {
    QList<const QWidget*> widgets{&root};
    for (const QWidget* w : root.findChildren<QWidget*>())
        widgets << w;
    QStringList texts;
    for (const QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->accessibleName()
              << w->accessibleDescription() << w->whatsThis();
        addActions(*w, texts);
        if (auto* l = qobject_cast<const QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            texts << g->title();
        else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
            texts << c->currentText();
        } else if (auto* e = qobject_cast<const QLineEdit*>(w))
            texts << e->placeholderText();
        else if (auto* t = qobject_cast<const QTableWidget*>(w)) {
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (const QTableWidgetItem* item = t->item(r, c))
                        texts << item->text() << item->toolTip();
        } else if (auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            const QTreeWidgetItem* header = tree->headerItem();
            for (int c = 0; header && c < header->columnCount(); ++c)
                texts << header->text(c);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* section = tree->topLevelItem(i);
                texts << section->text(0) << section->text(1);
                for (int j = 0; j < section->childCount(); ++j)
                    texts << section->child(j)->text(0) << section->child(j)->text(1);
            }
        }
    }
    return texts;
}

QStringList russianIn(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (cyrillic(t))
            found << t;
    found.removeDuplicates();
    return found;
}

// What a control's text needs across, by the window font's metrics and the
// style's margins; 0 for a control without text.
int neededWidth(const QWidget& w) {
    const QFontMetrics metrics = w.fontMetrics();
    const QStyle* style = w.style();
    if (auto* l = qobject_cast<const QLabel*>(&w))
        return l->text().isEmpty() ? 0 : metrics.horizontalAdvance(l->text());
    if (auto* c = qobject_cast<const QCheckBox*>(&w))
        return c->text().isEmpty()
                   ? 0
                   : style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w) +
                         metrics.horizontalAdvance(c->text());
    if (auto* r = qobject_cast<const QRadioButton*>(&w))
        return r->text().isEmpty()
                   ? 0
                   : style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &w) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &w) +
                         metrics.horizontalAdvance(r->text());
    if (auto* b = qobject_cast<const QPushButton*>(&w))
        return b->text().isEmpty()
                   ? 0
                   : metrics.horizontalAdvance(b->text()) +
                         2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                              style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w));
    if (auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (g->title().isEmpty())
            return 0;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        return label.right() + 1 +
               label.left(); // the title with the margin on its left either side
    }
    return 0;
}

// The controls whose text does not fit them: "name: text (needs N, has M)".
QStringList cutOff(const QWidget& root) {
    QStringList cut;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        const int needed = neededWidth(*w);
        const int width = qobject_cast<const QLabel*>(w) ? w->contentsRect().width() : w->width();
        if (needed > width)
            cut << QStringLiteral("%1: needs %2, has %3")
                       .arg(w->objectName())
                       .arg(needed)
                       .arg(width);
    }
    return cut;
}

} // namespace

Q_DECLARE_METATYPE(InterfaceLanguage)

class TestEnglish : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    TestSupport::SaveAnswerer saves;

    static void noRussian(const QStringList& texts, const char* where) {
        const QStringList russian = russianIn(texts);
        QVERIFY2(russian.isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(where),
                                                         russian.join(QStringLiteral(" | ")))));
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
        qputenv("HOME", "/home/operator");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    }
    void init() {
        QVERIFY(InstallTranslations(InterfaceLanguage::English));
        saves.clear();
    }
    void cleanup() { RemoveTranslations(); }

    // Through a whole experiment of either form, with the operator's choices
    // picked by their English names: the window in every state, each message,
    // the context menus, the fit window and the saved report.
    void experimentInEnglish_data() {
        QTest::addColumn<bool>("group");
        QTest::newRow("individual") << false;
        QTest::newRow("group") << true;
    }
    void experimentInEnglish() {
        QFETCH(bool, group);
        Seams seams = TestSupport::UnexpectedSeams();
        seams.saveFileName = saves.handler();
        TestSupport::FormFixture fx(seams);
        FormView& f = fx.f();
        fx.show();
        QCOMPARE(fx.recorder.messages,
                 QStringList{"Before you start the lab work, read the lab instructions"});
        // Every panel is built at the start, hidden or not.
        noRussian(textsOf(f.window), "at the start");

        FlowDriver::Parameters p;
        p.group = group;
        p.maxExposure = QStringLiteral("165");
        p.trials = QStringLiteral("2");
        p.symbolSet = QStringLiteral("Letters");
        p.layout = QStringLiteral("Row");
        p.symbolCount = QStringLiteral("2");
        FlowDriver::chooseForm(f, group);
        noRussian(textsOf(f.window), "the parameters");
        QCOMPARE(f.cbPaEx5->itemText(0), QStringLiteral("Digits"));
        FlowDriver::pick(f.cbPaEx6, QStringLiteral("Row"));
        QVERIFY(f.cbPaEx7->isEnabled()); // a row takes a number of symbols
        FlowDriver::startSeries(f, p);
        // The journal and the parameters keep the written names.
        QCOMPARE(f.state.Params.texts.symbolSet, QStringLiteral("Буквы"));
        QCOMPARE(f.state.Params.texts.layout, QStringLiteral("Строка"));
        QCOMPARE(f.state.Params.layout, LayoutKind::Row);
        noRussian(textsOf(f.window), "ready");
        FlowDriver::showStimulus(f);
        FlowDriver::endExposure(f);
        noRussian(textsOf(f.window), "the answer");
        FlowDriver::answer(f, QStringLiteral("Ж")); // the subject's own letters are theirs
        FlowDriver::runSubject(f, {true, false, true, true, true});
        if (group) {
            noRussian(textsOf(f.window), "another subject");
            f.lbOk4->click();
            FlowDriver::runSubject(f, FlowDriver::pattern({1, 1, 2}, 2));
            f.btClose4->click();
        } else {
            noRussian(textsOf(f.window), "the second series");
            FlowDriver::startSeries(f, p);
            FlowDriver::runSubject(f, FlowDriver::pattern({0, 2, 2}, 2));
        }
        QVERIFY(!fx.recorder.messages.isEmpty());
        noRussian(fx.recorder.messages, "the messages");
        noRussian(textsOf(f.window), "the results");
        noRussian(TestSupport::contextMenu(f.sgTab->viewport(), {20, 20}), "the table's menu");

        f.window.fit().windowAction()->trigger();
        QDialog* fit = f.window.fit().window();
        QVERIFY(fit);
        QTRY_VERIFY(fit->isVisible());
        QVERIFY(fit->findChild<QTreeWidget*>()->topLevelItemCount() > 0);
        noRussian(textsOf(*fit), "the fit window");
        fit->close();

        f.btOk6Click();
        noRussian(textsOf(f.window), "the graph");
        noRussian(TestSupport::contextMenu(f.pbGraph, {100, 100}), "the graph's menu");

        saves.answer =
            dir.filePath(group ? QStringLiteral("group.pdf") : QStringLiteral("one.pdf"));
        TestSupport::contextMenu(f.pbGraph, {100, 100}, QStringLiteral("Save the report…"));
        noRussian(saves.asked, "the report's save dialog");
        const QString report = TestSupport::pdfText(saves.answer);
        QVERIFY(report.contains(QStringLiteral("lab report")));
        noRussian({report}, "the report");
        noRussian(fx.recorder.messages, "the messages");
    }

    // Qt's Russian, loaded under a Russian interface, changes no pixel of
    // the window: at the start and on the parameters.
    void russianWindowAsWithoutTranslations() {
        const auto shots = [] {
            TestSupport::FormFixture fx;
            fx.show();
            QList<QImage> images{fx.f().window.grab().toImage()};
            FlowDriver::chooseForm(fx.f(), false);
            FlowDriver::settle();
            images << fx.f().window.grab().toImage();
            return images;
        };
        RemoveTranslations();
        const QList<QImage> before = shots();
        QVERIFY(InstallTranslations(InterfaceLanguage::Russian));
        const QList<QImage> after = shots();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(after[i], before[i]);
    }

    // Each control's text fits its control, by the window font, in either language.
    void textsFitTheirControls_data() {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::newRow("Russian") << InterfaceLanguage::Russian;
        QTest::newRow("English") << InterfaceLanguage::English;
    }
    void textsFitTheirControls() {
        QFETCH(InterfaceLanguage, language);
        QVERIFY(InstallTranslations(language));
        TestSupport::FormFixture fx;
        int controls = 0;
        for (const QWidget* w : fx.f().window.findChildren<QWidget*>())
            controls += neededWidth(*w) > 0;
        QVERIFY2(controls >= 40, qPrintable(QString::number(controls)));
        QCOMPARE(cutOff(fx.f().window).join(QStringLiteral("; ")), QString());
    }
};

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
