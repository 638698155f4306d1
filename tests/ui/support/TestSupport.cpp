#include "TestSupport.h"

#include "params/Parameters.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QtMath>

namespace TestSupport {

void pinEnvironment() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

MessageRecorder::MessageRecorder() {
    MessageBox::SetHandler([this](const QString& text) {
        messages << text;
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

void pick(QComboBox* combo, const QString& item) {
    const int index = combo->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void typeInto(QComboBox* combo, const QString& text) {
    typeInto(combo->lineEdit(), text);
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeKeys(edit, text);
}

void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // QTest only maps ASCII to keys; other letters arrive as text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

bool keepParameters(TfmForm& f) {
    const ParameterReading reading = ReadParameters(TypedParameters(f), MeasureSymbol);
    if (!reading.params)
        return false;
    f.state.Params = *reading.params;
    return true;
}

QList<QStringList> gridTexts(TfmForm& f) {
    QList<QStringList> rows;
    for (int r = 0; r < f.sgTab->RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < f.sgTab->ColCount(); ++c)
            row << f.sgTab->Cell(c, r);
        rows << row;
    }
    return rows;
}

QStringList strip(TfmForm& f) {
    QStringList names;
    for (QWidget* w : {f.gbMenu3, f.gbMenu4, f.gbMenu5, f.gbMenu6, f.gbMenu7, f.gbMenu8})
        if (w->isVisibleTo(&f))
            names << w->objectName();
    return names;
}

QList<QWidget*> parameterControls(TfmForm& f) {
    return {f.cbPaEx1,  f.cbPaEx2, f.cbPaEx3,  f.cbPaEx4,  f.cbPaEx5,  f.cbPaEx6,
            f.cbPaEx7,  f.cbPaEx8, f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4,
            f.ckbPaEx5, f.btCv1,   f.btCv2,    f.btCv3,    f.btOk2,    f.btClose2};
}

QColor pixel(const TPaintBox& box, int x, int y) {
    const QImage& image = box.image();
    const qreal ratio = image.devicePixelRatio();
    // The device pixel under the logical pixel's centre: at a fractional ratio
    // the ones at its edges may belong to a neighbour.
    return image.pixelColor(qFloor((x + 0.5) * ratio), qFloor((y + 0.5) * ratio));
}

} // namespace TestSupport
