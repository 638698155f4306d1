/*
 * Gives window tests a fixed style, font and locale, simulated typing and pixel reads, and answers
 * message boxes and colour dialogs through handlers. A handler is installed by a constructor and
 * cleared by the matching destructor, so two objects of one kind must not overlap in life.
 */
#include "TestSupport.h"

#include "platform/Fonts.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QStyleFactory>
#include <QTest>

namespace TestSupport {

void pinEnvironment() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(WindowFont());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

MessageRecorder::MessageRecorder() {
    MessageBox::SetHandler([this](const QString& text) {
        messages << text;
        // The text is stored first, so the callback already finds it in messages.
        if (onMessage)
            onMessage(text);
    });
}

MessageRecorder::~MessageRecorder() {
    MessageBox::SetHandler({});
}

ColourAnswerer::ColourAnswerer() {
    TColorDialog::SetHandler([this](const TColorDialog& dialog) -> std::optional<QColor> {
        opened << dialog.objectName();
        initialColours << dialog.Color;
        // With no answer queued the dialog gets nullopt, but its opening is still recorded.
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

ColourAnswerer::~ColourAnswerer() {
    TColorDialog::SetHandler({});
}

FormFixture::FormFixture() : form(TfmForm::Create()) {}

FormFixture::~FormFixture() = default;

void FormFixture::show() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void typeInto(QComboBox* combo, const QString& text) {
    typeInto(combo->lineEdit(), text);
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // keyClicks sends nothing for an empty text, which would leave the selected old text in place.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Takes logical coordinates: at ratio 1.5, x 10 reads image column 15.
QColor pixel(const TPaintBox& box, int x, int y) {
    const QImage& image = box.image();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

} // namespace TestSupport
