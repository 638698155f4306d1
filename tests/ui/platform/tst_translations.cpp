// Qt's own dialogs in the interface's language, and the program's message
// box exactly as it was before any translation was loaded.

#include "TestSupport.h"
#include "platform/ColorDialog.h"
#include "platform/FileDialog.h"
#include "platform/InterfaceLanguage.h"
#include "platform/MessageBox.h"
#include "platform/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

bool cyrillic(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(letters);
}

bool latinLetters(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    return text.contains(letters);
}

// Runs `open`, which shows a modal dialog and waits; `look` sees the dialog
// once it is up, then it is closed.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& look) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || seen)
            return;
        seen = true;
        QTest::qWait(50); // laid out and painted
        look(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll.start();
    open();
    QVERIFY(seen);
}

// The words of a dialog a user reads: its buttons' and its labels' texts.
QStringList wordsOf(const QWidget& dialog) {
    QStringList words;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisible() && (latinLetters(b->text()) || cyrillic(b->text())))
            words << b->text();
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisible() && (latinLetters(l->text()) || cyrillic(l->text())))
            words << l->text();
    return words;
}

} // namespace

Q_DECLARE_METATYPE(InterfaceLanguage)

class TestTranslations : public QObject {
    Q_OBJECT

    // The message box the program shows, as an image, with its OK's text.
    static std::pair<QImage, QString> messageBox() {
        std::pair<QImage, QString> shown;
        whileModal(
            [] {
                MessageBox::Modal(nullptr,
                                  QStringLiteral("perception"))(QStringLiteral("Journal saved."));
            },
            [&](QWidget& box) {
                shown.first = box.grab().toImage();
                if (auto* b = qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Ok))
                    shown.second = b->text();
            });
        return shown;
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    void cleanup() { RemoveTranslations(); }

    // Under a Russian locale and under C alike the interface is Russian, and
    // the colour and file dialogs speak it: every word on them is Russian
    // but the OK button's.
    void qtDialogsReadInRussian_data() {
        QTest::addColumn<int>("dialog");
        QTest::newRow("colour") << 0;
        QTest::newRow("save") << 1;
        QTest::newRow("open") << 2;
    }
    void qtDialogsReadInRussian() {
        QFETCH(int, dialog);
        QCOMPARE(InterfaceLanguageOfThisPC(), InterfaceLanguage::Russian);
        QVERIFY(InstallTranslations(InterfaceLanguageOfThisPC()));
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const std::function<void()> open[] = {
            [&] {
                TColorDialog colour(QStringLiteral("cgCv1"), Qt::white);
                colour.Execute(TColorDialog::Modal(&owner));
            },
            [&] {
                FileDialog::Modal (&owner)(QStringLiteral("Сохранить таблицу"),
                                           QStringLiteral("/tmp/a.csv"),
                                           {QStringLiteral("Таблица CSV (*.csv)")});
            },
            [&] {
                FileDialog::ModalOpen (&owner)(QStringLiteral("Открыть записи"),
                                               QStringLiteral("/tmp"),
                                               {QStringLiteral("Журналы опытов (*.csv)")},
                                               [](const QString&) { return false; });
            }};
        QStringList words;
        whileModal(open[dialog], [&](QWidget& shown) { words = wordsOf(shown); });
        QVERIFY2(words.size() >= 3, qPrintable(words.join(QStringLiteral(" | "))));
        // Acronyms ("OK", "HTML:") stay as they are.
        static const QRegularExpression acronym(QStringLiteral("^&?[A-Z]+:?$"));
        for (const QString& word : words)
            if (!acronym.match(word).hasMatch())
                QVERIFY2(cyrillic(word) && !latinLetters(word), qPrintable(word));
    }

    // Qt's Russian makes some themes' "&OK" another word; the program's box
    // keeps its button as it was with no translation, pixel for pixel, in
    // either language.
    void messageBoxAsWithoutTranslations_data() {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::newRow("Russian") << InterfaceLanguage::Russian;
        QTest::newRow("English") << InterfaceLanguage::English;
    }
    void messageBoxAsWithoutTranslations() {
        QFETCH(InterfaceLanguage, language);
        RemoveTranslations();
        const auto [before, beforeOk] = messageBox();
        QVERIFY(!before.isNull());
        QVERIFY(beforeOk.contains(QStringLiteral("OK")));
        QVERIFY(InstallTranslations(language));
        const auto [after, afterOk] = messageBox();
        QCOMPARE(afterOk, beforeOk);
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
