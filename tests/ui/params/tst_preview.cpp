/*
 * Checks the preview in the work area pixel by pixel while the form starts, changes colours and
 * symbol size, and is locked. The expected picture comes from a font and a cell worked out here
 * separately, so the drawing is not compared with itself. A test changes a control or a dialog
 * colour on a form whose messages are recorded, then hands the paint box to verifyPreview. Where a
 * redraw, or its absence, has to be proved, the area is first soiled with a colour no preview
 * uses. The messages are checked as well, since a bad size must complain exactly once and a good
 * one not at all.
 */
#include "TestSupport.h"
#include "params/Preview.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using TestSupport::parameterControls;

namespace {
const QString kStartupMessage =
    QStringLiteral("Перед проведением лабораторной работы ознакомтесь с методическими указаниями");
const QString kNotAnInteger = QStringLiteral("Слабо похоже на целое. Вы не находите?");
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);
const QColor kGreen(0, 180, 0);
// Kept for soiling alone: no expected picture contains it, so a single pixel left over fails the
// check.
const QColor kMagenta(255, 0, 255);

// The centre window at the design size.
const QRect kCentre(QPoint(86, 94), QPoint(258, 282));

// The symbol font as the preview must leave it, built here on its own.
TFont symbolFont(long long points, const QColor& colour) {
    TFont font;
    font.Name = QStringLiteral("Courier");
    font.Color = colour;
    font.Bold = true;
    // Takes points, not the number in the size box: a box showing 3 gives 4 * 3 + 5 = 17. The
    // parameter is long long because the largest integers in the box lead to sizes beyond 32 bits.
    font.Size = points;
    return font;
}

// The cell of "#" in that font, centred in the whole area.
QRect symbolCell(const TFont& font, int w = 345, int h = 377) {
    // Measured on a canvas of its own, so the font on the form's canvas, which several tests
    // check, stays as it was.
    TCanvas probe;
    probe.Font = font;
    const int tw = probe.TextWidth(QStringLiteral("#"));
    const int th = probe.TextHeight(QStringLiteral("#"));
    // Integer division puts an odd pixel on the right and at the bottom: a cell 14 wide starts at
    // (345 - 14) / 2 = 165 and leaves 166 after it. A cell larger than the area gets a negative
    // corner and simply covers it all.
    return QRect((w - tw) / 2, (h - th) / 2, tw, th);
}

// Checks every pixel of the work area against the preview: black area, centre
// window outlined in black and filled with the background colour, and the cell
// of the window colour with the glyph in the symbol colour.
void verifyPreview(const TPaintBox& box, long long points, const QColor& background,
                   const QColor& windowColour, const QColor& symbolColour, bool glyphVisible) {
    // A failing check returns from this helper only. The test is marked as failed, but its caller
    // runs on.
    QCOMPARE(box.Width(), 345);
    QCOMPARE(box.Height(), 377);
    const QRect cell = symbolCell(symbolFont(points, symbolColour));
    // QRect built from two points includes both, so the window spans 86 to 258 across and 94 to
    // 282 down. Without the outline that leaves 87 to 257 and 95 to 281; the outline itself is
    // black like the area around it.
    const QRect inner = kCentre.adjusted(1, 1, -1, -1);
    int glyphPixels = 0;
    for (int y = 0; y < 377; ++y) {
        for (int x = 0; x < 345; ++x) {
            const QColor c = TestSupport::pixel(box, x, y);
            // The cell is asked first because it lies on top: a large symbol covers the window's
            // outline and the black area as well.
            if (cell.contains(x, y)) {
                // Only the two exact colours may occur in the cell, so a smoothed glyph edge with
                // a shade between them fails. Should both colours be equal, no glyph pixel is
                // counted.
                if (c == symbolColour && c != windowColour)
                    ++glyphPixels;
                else if (c != windowColour)
                    QFAIL(qPrintable(
                        QStringLiteral("cell pixel (%1, %2) is %3").arg(x).arg(y).arg(c.name())));
            } else {
                const QColor expected = inner.contains(x, y) ? background : clBlack;
                if (c != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(c.name(), expected.name())));
            }
        }
    }
    // A visible glyph must leave some pixels but not fill its cell. For the tiny and negative
    // sizes nothing is demanded, as the glyph may or may not leave a mark.
    if (glyphVisible) {
        QVERIFY(glyphPixels > 0);
        QVERIFY(glyphPixels < cell.width() * cell.height());
    }
}

// Paints over the area so that a missing redraw shows.
void soil(TPaintBox& box) {
    // The brush stays magenta afterwards, so a redraw that relied on the brush it found would show
    // up too.
    box.Canvas().Brush.Color = kMagenta;
    box.Canvas().Rectangle(0, 0, box.Width(), box.Height());
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void startUpDrawsThePreviewThenShowsTheMessage() {
        TestSupport::MessageRecorder recorder;
        // Both flags start false, so a message that never comes, or comes before the form and its
        // paint box can be found, fails the test.
        bool drawnBeforeMessage = false;
        bool hiddenDuringMessage = false;
        recorder.onMessage = [&](const QString&) {
            // The message arrives while Create is still running and has not returned the form yet,
            // so the form has to be looked up among the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* form = qobject_cast<TfmForm*>(w)) {
                    hiddenDuringMessage = !form->isVisible();
                    // not on screen yet: the canvas shows what was drawn last
                    TPaintBox* box = form->findChild<TPaintBox*>(QStringLiteral("pbGraph"));
                    TCanvas& canvas = box->Canvas();
                    // The point (10, 10) lies outside the centre window, where the preview is
                    // black. Together with the symbol font and the black brush it shows that the
                    // drawing was finished before the message.
                    drawnBeforeMessage = canvas.Font == symbolFont(17, clWhite) &&
                                         canvas.Brush.Color == clBlack &&
                                         TestSupport::pixel(*box, 10, 10) == clBlack;
                }
            }
        };
        WindowOptions options;
        // Must be in the options before Create, which shows the message itself.
        options.seams.message = recorder.handler();
        auto form = TfmForm::Create(options);
        const FormView f(*form);
        QCOMPARE(recorder.messages, QStringList{kStartupMessage});
        QVERIFY(drawnBeforeMessage);
        QVERIFY(hiddenDuringMessage);
        QVERIFY(!f.cbPaEx7->isEnabled());
        QVERIFY(!f.cbPaEx8->isEnabled());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        verifyPreview(*f.pbGraph, 17, clWhite, clBlack, clWhite, true);
        // Showing the form paints the area again but must not bring the message back.
        QCOMPARE(recorder.messages, QStringList{kStartupMessage});
    }

    void previewLeavesTheSymbolFontOnTheCanvas() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        QCOMPARE(f.pbGraph->Canvas().Font, symbolFont(17, clWhite));
        // A paint the window system asks for hands the canvas the paint box's
        // font first; the preview must still leave the symbol font behind.
        fixture.show();
        f.pbGraph->Canvas().Font = f.pbGraph->PaintFont;
        // repaint runs the paint handler before it returns, so the font can be compared on the
        // next line.
        f.pbGraph->repaint();
        QCOMPARE(f.pbGraph->Canvas().Font, symbolFont(17, clWhite));
        verifyPreview(*f.pbGraph, 17, clWhite, clBlack, clWhite, true);
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
    }

    void cellIsCentredInDistinctColours() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        f.cgCv1.Color = kRed;
        f.cgCv2.Color = kBlue;
        f.cgCv3.Color = kGreen;
        // The colours were put straight into the dialogs, past the buttons that would redraw, so
        // the drawing is asked for by hand.
        DrawWorkArea(f);
        verifyPreview(*f.pbGraph, 17, kRed, kBlue, kGreen, true);
        // the cell's corners hold the window colour, its neighbours the background
        const QRect cell = symbolCell(symbolFont(17, kGreen));
        // QRect's right and bottom are the last pixels inside, so one step beyond them is the
        // first pixel of the background. This pins the cell's edges on all four sides.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.left(), cell.top()), kBlue);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.right(), cell.bottom()), kBlue);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.left() - 1, cell.top()), kRed);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.right() + 1, cell.bottom()), kRed);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.left(), cell.top() - 1), kRed);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, cell.right(), cell.bottom() + 1), kRed);
    }

    void colourButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("confirm");
        // Three buttons, each confirmed and cancelled, make six rows. Buttons count from 1 as in
        // their names, hence the "button - 1" wherever an array is indexed.
        for (int button = 1; button <= 3; ++button) {
            QTest::addRow("btCv%d confirmed", button) << button << true;
            QTest::addRow("btCv%d cancelled", button) << button << false;
        }
    }
    void colourButtons() {
        QFETCH(int, button);
        QFETCH(bool, confirm);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        f.cgCv1.Color = kRed;
        f.cgCv2.Color = kBlue;
        f.cgCv3.Color = kGreen;
        DrawWorkArea(f);
        // A copy by value: QImage detaches when the original is painted on, so the soiling and the
        // redraw leave this one as it was.
        const QImage before = f.pbGraph->image();
        soil(*f.pbGraph);

        const QColor chosen(250, 200, 40);
        QPushButton* buttons[] = {f.btCv1, f.btCv2, f.btCv3};
        TColorDialog* dialogs[] = {&f.cgCv1, &f.cgCv2, &f.cgCv3};
        // Read before the click, because a confirmed dialog overwrites it; it is the colour the
        // dialog must open with.
        const QColor old = dialogs[button - 1]->Color;
        fixture.colours.answers.push_back(confirm ? std::optional<QColor>(chosen) : std::nullopt);
        buttons[button - 1]->click();

        QCOMPARE(fixture.colours.opened, QStringList{QStringLiteral("cgCv%1").arg(button)});
        QCOMPARE(fixture.colours.initialColours, QList<QColor>{old});
        QColor colours[] = {kRed, kBlue, kGreen};
        if (confirm)
            colours[button - 1] = chosen;
        QCOMPARE(dialogs[button - 1]->Color, colours[button - 1]);
        // redrawn in either case, the soiling gone
        verifyPreview(*f.pbGraph, 17, colours[0], colours[1], colours[2], true);

        // what changed lies only where that colour is used
        const QRect cell = symbolCell(symbolFont(17, colours[2]));
        const QRect inner = kCentre.adjusted(1, 1, -1, -1);
        int changed = 0;
        for (int y = 0; y < 377; ++y) {
            for (int x = 0; x < 345; ++x) {
                // Compares with the picture from before the soiling, so what remains is the effect
                // of the new colour alone.
                if (TestSupport::pixel(*f.pbGraph, x, y) == before.pixelColor(x, y))
                    continue;
                ++changed;
                // The background shows only inside the window's outline and around the cell. The
                // other two colours are confined to the cell.
                if (button == 1)
                    QVERIFY(inner.contains(x, y) && !cell.contains(x, y));
                else
                    QVERIFY(cell.contains(x, y));
                // A new symbol colour changes just the glyph's pixels, and each of them must now
                // hold it.
                if (button == 3)
                    QCOMPARE(TestSupport::pixel(*f.pbGraph, x, y), chosen);
            }
        }
        // A confirmed colour must change something. A cancelled one must give back the very same
        // picture, although the area was drawn again.
        QCOMPARE(changed > 0, confirm);
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
    }

    void typedSymbolSize_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("complaints");
        QTest::addColumn<QString>("text");
        QTest::addColumn<long long>("points");
        // An accepted size keeps its text and gives 4 v + 5 points: 8 becomes 37, 12 becomes 53
        // and 1 becomes 9. A rejected text brings one complaint and sets the box back to 3, thus
        // 17 points.
        QTest::newRow("8") << "8" << 0 << "8" << 37LL;
        QTest::newRow("12, beyond the list") << "12" << 0 << "12" << 53LL;
        QTest::newRow("1") << "1" << 0 << "1" << 9LL;
        QTest::newRow("a letter") << "x" << 1 << "3" << 17LL;
        // The Cyrillic letter that looks like the digit 3; it must be refused like any other
        // letter.
        QTest::newRow("a Cyrillic letter") << QStringLiteral("З") << 1 << "3" << 17LL;
        QTest::newRow("last digit deleted") << "" << 1 << "3" << 17LL;
        QTest::newRow("a trailing blank") << "5 " << 1 << "3" << 17LL;
        // The box goes back to 3, not to the 7 that stood there before the letter.
        QTest::newRow("a digit then a letter") << "7q" << 1 << "3" << 17LL;
        QTest::newRow("a lone sign") << "+" << 1 << "3" << 17LL;
        QTest::newRow("a lone dollar") << "$" << 1 << "3" << 17LL;
    }
    void typedSymbolSize() {
        QFETCH(QString, typed);
        QFETCH(int, complaints);
        QFETCH(QString, text);
        QFETCH(long long, points);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        // Drops the start-up message, so the list below holds only what the typing caused.
        fixture.recorder.clear();
        TestSupport::typeInto(f.cbPaEx1, typed);
        // Builds a list of that many copies of the complaint; zero gives the empty list.
        QCOMPARE(fixture.recorder.messages, QStringList(complaints, kNotAnInteger));
        QCOMPARE(f.cbPaEx1->currentText(), text);
        QCOMPARE(f.pbGraph->Canvas().Font, symbolFont(points, clWhite));
        verifyPreview(*f.pbGraph, points, clWhite, clBlack, clWhite, true);
    }

    void pickedSymbolSizeRedrawsAtOnce() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        TestSupport::pick(f.cbPaEx1, QStringLiteral("8"));
        QCOMPARE(f.pbGraph->Canvas().Font.Size, 37LL);
        verifyPreview(*f.pbGraph, 37, clWhite, clBlack, clWhite, true);
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
    }

    void paintDuringTheComplaintDoesNotComplainAgain() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        fixture.recorder.clear();
        int paintsDuringBox = 0;
        // The paint comes from inside the message, before the change handler has finished. If
        // painting complained about the size as well, it would enter this handler again, and
        // neither the count nor the list would stay at one.
        fixture.recorder.onMessage = [&](const QString&) {
            // the modal box still lets the work area repaint
            f.pbGraph->repaint();
            ++paintsDuringBox;
        };
        TestSupport::typeInto(f.cbPaEx1, QStringLiteral("x"));
        QCOMPARE(paintsDuringBox, 1);
        QCOMPARE(fixture.recorder.messages, QStringList{kNotAnInteger});
        QCOMPARE(f.cbPaEx1->currentText(), QStringLiteral("3"));
        verifyPreview(*f.pbGraph, 17, clWhite, clBlack, clWhite, true);
    }

    // Integers far outside 1..8 are drawn without complaint; the font's size
    // is 4 v + 5 points without overflow and its pixel height is clamped.
    void absurdSymbolSizes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long long>("points");
        QTest::addColumn<bool>("glyphVisible");
        QTest::newRow("0") << "0" << 5LL << true;
        // 4 * -1 + 5 = 1 point, the smallest positive size in the table; -5 already gives -15.
        QTest::newRow("-1") << "-1" << 1LL << false;
        QTest::newRow("-5") << "-5" << -15LL << false;
        QTest::newRow("1000") << "1000" << 4005LL << true;
        // 4 * 2147483647 + 5 = 8589934593, which 32 bits cannot hold; the smallest integer leads
        // to -8589934587 in the same way.
        QTest::newRow("largest") << "2147483647" << 8589934593LL << true;
        QTest::newRow("smallest") << "-2147483648" << -8589934587LL << false;
        // "$" marks a hexadecimal number, and $7FFFFFFF is the 2147483647 of the row for the
        // largest.
        QTest::newRow("hex") << "$7FFFFFFF" << 8589934593LL << true;
    }
    void absurdSymbolSizes() {
        QFETCH(QString, text);
        QFETCH(long long, points);
        QFETCH(bool, glyphVisible);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        fixture.recorder.clear();
        // pasted in one go
        f.cbPaEx1->setEditText(text);
        // Called by hand for a text set as a whole. Typed key by key, the hex value would begin
        // with a lone "$", which typedSymbolSize shows to be refused.
        f.cbPaEx1Change();
        QCOMPARE(fixture.recorder.messages, QStringList());
        QCOMPARE(f.cbPaEx1->currentText(), text);
        // The font keeps the size as computed. The limits apply only to the pixel height of the
        // QFont made from it, which is checked next.
        QCOMPARE(f.pbGraph->Canvas().Font.Size, points);
        const int pixels = QFontInfo(f.pbGraph->Canvas().Font.toQFont()).pixelSize();
        QVERIFY(pixels >= kMinFontPixels && pixels <= kMaxFontPixels);
        verifyPreview(*f.pbGraph, points, clWhite, clBlack, clWhite, glyphVisible);
        // and the window repaints it again as well
        f.pbGraph->repaint();
        verifyPreview(*f.pbGraph, points, clWhite, clBlack, clWhite, glyphVisible);
    }

    void layoutEnablesTheSymbolCount_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("enabled");
        const QString row = QStringLiteral("Строка");
        const QString column = QStringLiteral("Столбец");
        QTest::newRow("row picked") << row << false << true;
        QTest::newRow("column picked") << column << false << true;
        QTest::newRow("cross picked") << QStringLiteral("Крест") << false << false;
        QTest::newRow("matrix picked") << QStringLiteral("Матрица") << false << false;
        QTest::newRow("row typed") << row << true << true;
        QTest::newRow("column typed") << column << true << true;
        // The layout name must match to the letter: another case, a trailing blank or Latin
        // lookalikes leave the count disabled, and without any complaint.
        QTest::newRow("row in lower case") << QStringLiteral("строка") << true << false;
        QTest::newRow("column with a blank") << QStringLiteral("Столбец ") << true << false;
        QTest::newRow("row in Latin letters") << QStringLiteral("Ctpoka") << true << false;
        QTest::newRow("empty") << QString() << true << false;
    }
    void layoutEnablesTheSymbolCount() {
        QFETCH(QString, layout);
        QFETCH(bool, typed);
        QFETCH(bool, enabled);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        // start from the opposite state so that the handler must act
        f.cbPaEx7->setEnabled(!enabled);
        f.cbPaEx7->setEditText(QStringLiteral("7"));
        soil(*f.pbGraph);
        // Taken after the soiling, so the comparison at the end proves that a layout change draws
        // nothing.
        const QImage soiled = f.pbGraph->image();
        if (typed)
            TestSupport::typeInto(f.cbPaEx6, layout);
        else
            TestSupport::pick(f.cbPaEx6, layout);
        QCOMPARE(f.cbPaEx6->currentText(), layout);
        QCOMPARE(f.cbPaEx7->isEnabled(), enabled);
        QCOMPARE(f.cbPaEx7->currentText(), QStringLiteral("7"));
        QCOMPARE(f.pbGraph->image(), soiled); // not repainted
    }

    void columnThenCrossKeepsTheCount() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        TestSupport::pick(f.cbPaEx6, QStringLiteral("Столбец"));
        QVERIFY(f.cbPaEx7->isEnabled());
        TestSupport::pick(f.cbPaEx7, QStringLiteral("6"));
        TestSupport::pick(f.cbPaEx6, QStringLiteral("Крест"));
        // Disabling the box must not clear it: the 6 is still there should a row or a column be
        // chosen again.
        QVERIFY(!f.cbPaEx7->isEnabled());
        QCOMPARE(f.cbPaEx7->currentText(), QStringLiteral("6"));
    }

    void lockBlanksAndDisablesEveryParameterControl() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        f.btOk1->click();
        TestSupport::pick(f.cbPaEx6, QStringLiteral("Строка"));
        QVERIFY(f.cbPaEx7->isEnabled());
        // The second series' box is closed in a new experiment. It is opened by hand so that the
        // lock has something to disable there too.
        f.cbPaEx8->setEnabled(true);
        // The lock at the start of a series: the work area black, the panel
        // locked as the state a series runs in has it.
        f.work.draw(DrawBlackArea);
        f.parameters.disableFor(ParameterAccess::Locked);

        for (QWidget* control : parameterControls(f))
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // The lock is the parameter panel's alone and leaves the form choice enabled. isEnabled
        // does not depend on whether those controls are visible at the moment.
        for (QWidget* control : QList<QWidget*>{f.btOk1, f.btClose1, f.rbFoEx1, f.rbFoEx2})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(f.pbGraph->Canvas().Brush.Color, clBlack);
        const QImage& image = f.pbGraph->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y), clBlack);

        // the locked controls do not answer the operator
        QTest::mouseClick(f.btCv1, Qt::LeftButton);
        QCOMPARE(fixture.colours.opened, QStringList());
        // Had the letter reached the box, it would have brought the complaint and a second
        // message. The text alone could not tell, since a refused letter also ends in "3".
        QTest::keyClicks(f.cbPaEx1->lineEdit(), QStringLiteral("x"));
        QCOMPARE(f.cbPaEx1->currentText(), QStringLiteral("3"));
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
