/*
 * Runs trials on the real form and checks the pixels of the work area, the exposure timer and the
 * state left behind. The usual path is a fixture for the form, BuildWindowRects for the table of
 * windows, ExposureStep for the length, then btOk3Click, which draws the stimulus and starts
 * tmExp. Calling tmExp->fire() ends the exposure at once, with the blank and the answer panel, so
 * nothing has to wait for the clock. The random state, the stimulus and the records of exposures
 * are read from f.state. Each test builds its own fixture, so no trial carries over into the next
 * test.
 */
#include "TestSupport.h"
#include "TestTexts.h"
#include "platform/ThreadPriority.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <optional>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <stdexcept>

using namespace TestTexts;

// Lets the outcome be a column of the table in anExposureNobodyCouldSee_data.
Q_DECLARE_METATYPE(ExposureOutcome)

namespace {

// Colours no drawing uses on its own, so every pixel tells who painted it.
const QColor kFill(20, 160, 40);   // cgCv1, the window
const QColor kCell(30, 40, 200);   // cgCv2, behind the symbols
const QColor kSymbol(230, 60, 10); // cgCv3, the symbols

using Lines = QList<StimulusLine>;

// The expected cells are measured with this font, so it has to agree with the one DrawStimulus
// sets. Size 3 gives a font size of 17, size 8 one of 37.
TFont symbolFont(int size) {
    TFont font;
    font.Name = QStringLiteral("Courier");
    font.Bold = true;
    font.Size = 4 * size + 5;
    font.Color = kSymbol;
    return font;
}

// Where the defaults put the first stimulus, 0082, in the centre window:
// symbols 14 x 26 pixels, so x = (173 - 28) div 2 + 86 and y = 94 + rnd(94.5 - 26)
// and 94 + rnd(94.5).
const QList<StimulusLine> kDefaultMatrixLines{{"00", 158, 162}, {"82", 158, 188}};

// The area a line of text covers, background included. At size 3 the line "00" at 158, 162
// measures 28 x 26, so its last row is 187 and the next line, at 188, follows without a gap.
QRect cellOf(const StimulusLine& line, int size) {
    TCanvas measure;
    measure.Font = symbolFont(size);
    return QRect(line.x, line.y, measure.TextWidth(line.text), measure.TextHeight(line.text));
}

// Fills in the form's fields first and then has keepParameters take them over; edits made after
// that call would not be part of it. The QVERIFY leaves just this helper: the calling test is
// marked as failed but runs on.
void setUpTrial(FormView& f, const QString& layout, int size) {
    f.cbPaEx1->setEditText(QString::number(size));
    f.cbPaEx6->setEditText(layout);
    f.cgCv1.Color = kFill;
    f.cgCv2.Color = kCell;
    f.cgCv3.Color = kSymbol;
    QVERIFY(TestSupport::keepParameters(f));
}

// Counts the timer's events while still running the form's handler.
struct TimerEventCounter {
    // The old handler is copied before it is replaced, or the new one would end up calling itself.
    // The new handler holds a pointer to this counter, so the timer must not fire once the counter
    // is gone.
    explicit TimerEventCounter(TTimer& timer) {
        auto handler = timer.OnTimer;
        timer.OnTimer = [this, handler] {
            ++events;
            handler();
        };
    }
    int events = 0;
};

// Stops at the first pixel of another colour. An image without pixels counts as black.
bool allBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != clBlack)
                return false;
    return true;
}

} // namespace

class TestPresentation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // The stimulus on the real form: every pixel of the work area is checked
    // against the cells placed by the measured font.
    void drawnStimulusOnTheForm_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("stimulus");
        QTest::addColumn<TRect>("window");
        // The symbol font's line height at this size, and where its lines go.
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("matrix, default size")
            << kMatrix << 3 << "0082" << kCentre << 26 << Lines{{"00", 158, 162}, {"82", 158, 188}};
        QTest::newRow("matrix, largest")
            << kMatrix << 8 << "4711" << kUpperLeft << 56 << Lines{{"47", 56, 38}, {"11", 56, 94}};
        QTest::newRow("cross") << kCross << 1 << "12345" << kCentre << 14
                               << Lines{{"1", 169, 168}, {"234", 161, 182}, {"5", 169, 196}};
        QTest::newRow("cross, large") << kCross << 6 << "90817" << kLowerRight << 44
                                      << Lines{{"9", 247, 216}, {"081", 223, 260}, {"7", 247, 304}};
        // The lines are 38, 36 and 38 apart although the line height is 37. Places of 208.5,
        // 245.5, 282.5 and 319.5 with halves rounded to the even number give just these. So row
        // 245 is a gap showing the window's fill, and the second and third cells share row 282.
        QTest::newRow("column") << kColumn << 5 << "0123" << kLowerRight << 37
                                << Lines{{"0", 248, 208},
                                         {"1", 248, 246},
                                         {"2", 248, 282},
                                         {"3", 248, 320}};
        QTest::newRow("column of one")
            << kColumn << 2 << "8" << kCentre << 19 << Lines{{"8", 167, 179}};
        QTest::newRow("row") << kRow << 3 << "HELLO" << kCentre << 26 << Lines{{"HELLO", 138, 175}};
        QTest::newRow("row spilling out of its window")
            << kRow << 8 << "888888888" << kCentre << 56 << Lines{{"888888888", 40, 160}};
    }
    void drawnStimulusOnTheForm() {
        QFETCH(QString, layout);
        QFETCH(int, size);
        QFETCH(QString, stimulus);
        QFETCH(TRect, window);
        QFETCH(int, lineHeight);
        QFETCH(Lines, lines);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        setUpTrial(f, layout, size);
        f.state.Stimulus = stimulus.toStdString();

        // Called directly, so the stimulus and the window are those of the table and neither the
        // random numbers nor the timer come into it.
        DrawStimulus(f, window);

        QList<QRect> cells;
        TCanvas measure;
        measure.Font = symbolFont(size);
        // Checked ahead of the pixels: where the font measures differently on a machine, the test
        // stops here with two plain numbers instead of at some stray pixel.
        QCOMPARE(measure.TextHeight(stimulus), lineHeight);
        for (const StimulusLine& line : lines)
            cells << cellOf(line, size);
        // Right and Bottom lie one past the window, while a QRect made of two points includes
        // both, hence the - 1. The adjustment then takes off the outline, one pixel on each side:
        // the centre window starts at 86, 94 and its fill at 87, 95.
        const QRect inside =
            QRect(QPoint(window.Left, window.Top), QPoint(window.Right - 1, window.Bottom - 1))
                .adjusted(1, 1, -1, -1);
        const QImage& image = f.pbGraph->image();
        QCOMPARE(image.size(), QSize(345, 377));
        // Counts symbol pixels for each line. Without it a cell filled with plain background and
        // no text would pass the colour check.
        QList<int> symbolPixels(cells.size(), 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                const QPoint at(x, y);
                qsizetype cell = -1;
                // No break at the first hit: where two cells overlap by a row, the pixel goes to
                // the later line.
                for (qsizetype i = 0; i < cells.size(); ++i)
                    if (cells[i].contains(at))
                        cell = i;
                if (cell >= 0) {
                    // Two exact colours are allowed, so smoothed edges with shades in between
                    // would fail. The cells are tried before the window because a wide row may
                    // reach past the window, and its overhang still has to show text and not
                    // black.
                    if (colour != kCell && colour != kSymbol)
                        QFAIL(qPrintable(QStringLiteral("(%1, %2) in a text cell").arg(x).arg(y)));
                    symbolPixels[cell] += colour == kSymbol;
                } else if (colour != (inside.contains(at) ? kFill : clBlack)) {
                    // Outside the cells a pixel is the window's fill or black, and black covers
                    // both the outline and the surroundings.
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) outside the text cells is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(colour.name())));
                }
            }
        }
        for (qsizetype i = 0; i < cells.size(); ++i)
            QVERIFY2(symbolPixels[i] > 0, "every line shows its symbols");
    }

    // A row of nine symbols is wider than the centre window (173 px) at the
    // larger sizes; at size 5 the overhang is odd, and the division truncates
    // toward zero (-5 / 2 = -2, not -3). Widths as Liberation Mono Bold gives them.
    void wideRowSpillsEvenlyOnBothSides_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // The left edge is (173 - width) / 2 + 86. Width 65 gives 54 + 86 = 140; width 265 gives
        // -46 + 86 = 40, which is 46 pixels outside the window.
        QTest::newRow("1") << 1 << 65 << 140;
        QTest::newRow("2") << 2 << 92 << 126;
        QTest::newRow("3") << 3 << 124 << 110;
        QTest::newRow("4") << 4 << 151 << 97;
        QTest::newRow("5, odd overhang") << 5 << 178 << 84;
        QTest::newRow("6") << 6 << 211 << 67;
        QTest::newRow("7, odd overhang") << 7 << 238 << 54;
        QTest::newRow("8") << 8 << 265 << 40;
    }
    void wideRowSpillsEvenlyOnBothSides() {
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(int, left);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        setUpTrial(f, kRow, size);
        f.state.Stimulus = "888888888";
        DrawStimulus(f, kCentre);
        TCanvas measure;
        measure.Font = symbolFont(size);
        QCOMPARE(measure.TextWidth("888888888"), width);
        // A line through the row's cells.
        const int y =
            (kCentre.Bottom - kCentre.Top - measure.TextHeight("8")) / 2 + kCentre.Top + 1;
        // Stays -1 if no text is found on the row, which matches no expected value. The scan
        // starts at the edge of the work area and not of the window, since from size 5 on the row
        // begins to the left of the window.
        int drawnLeft = -1;
        for (int x = 0; x < 345 && drawnLeft < 0; ++x) {
            const QColor c = TestSupport::pixel(*f.pbGraph, x, y);
            if (c == kCell || c == kSymbol)
                drawnLeft = x;
        }
        QCOMPARE(drawnLeft, left);
    }

    void timerIntervalPerStep_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("interval");
        // One step is 55 ms, so step 10 gives 550 and step 18 gives 990.
        QTest::newRow("1") << 1 << 55;
        QTest::newRow("2") << 2 << 110;
        QTest::newRow("10") << 10 << 550;
        QTest::newRow("18") << 18 << 990;
    }
    void timerIntervalPerStep() {
        QFETCH(int, step);
        QFETCH(int, interval);
        QCOMPARE(int(ExposureInterval(std::int16_t(step))), interval);

        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        f.state.ExposureStep = std::int16_t(step);
        // Both buttons are switched on beforehand, so finding them off below shows that starting
        // the trial did it.
        f.btOk3->setEnabled(true);
        f.btClose3->setEnabled(true);
        f.btOk3Click();
        QCOMPARE(f.tmExp->Interval(), interval);
        QVERIFY(f.tmExp->Enabled());
        // A coarse Qt timer may be off by about 5 percent, close to 50 ms on the longest interval
        // here and so nearly a whole step.
        QCOMPARE(f.tmExp->timerType(), Qt::PreciseTimer);
        QVERIFY(!f.btOk3->isEnabled());
        QVERIFY(!f.btClose3->isEnabled());
        // The panels do not change places when the exposure starts; that comes with the timer's
        // event.
        QVERIFY(!f.gbMenu3->isHidden());
        QVERIFY(f.gbMenu5->isHidden());
    }

    void theWindowIsDrawnAtRandomOnEveryTrial() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        for (QCheckBox* box : {f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5})
            box->setChecked(true);
        // The ticked boxes count only once the parameters are taken over, and BuildWindowRects has
        // to come after that to make five windows of them.
        QVERIFY(TestSupport::keepParameters(f));
        BuildWindowRects(f);
        QCOMPARE(f.state.WindowCount, 5);
        setUpTrial(f, kMatrix, 3);
        f.state.ExposureStep = 1;
        std::set<int> seen;
        for (int trial = 0; trial < 30; ++trial) {
            // four digits, then the window
            std::uint32_t state = f.state.RandomState;
            // A copy of the state is moved on here in step with what the trial will draw: four
            // numbers below 10, then one below 5.
            for (int i = 0; i < 4; ++i)
                NextRandom(state, 10);
            // The draw gives 0 to 4, while the windows are numbered from 1, so a draw of 2 means
            // WindowRects[3].
            const int k = int(NextRandom(state, 5)) + 1;
            f.btOk3Click();
            // Equal states mean that the trial drew those five numbers and nothing more. One extra
            // draw anywhere in it would shift all later stimuli.
            QCOMPARE(f.state.RandomState, state);
            seen.insert(k);
            const TRect r = f.state.WindowRects[std::size_t(k)];
            // The corners of the fill, just within the outline. Right is one past the window, so
            // the outline is at Right - 1 and the last filled column at Right - 2; the same goes
            // for Bottom.
            for (const QPoint corner :
                 {QPoint(r.Left + 1, r.Top + 1), QPoint(r.Right - 2, r.Top + 1),
                  QPoint(r.Left + 1, r.Bottom - 2), QPoint(r.Right - 2, r.Bottom - 2)})
                QCOMPARE(TestSupport::pixel(*f.pbGraph, corner.x(), corner.y()), kFill);
            // Points just beyond the four sides. A window at the edge of the work area has some of
            // them off the image, and those are skipped.
            for (const QPoint outside :
                 {QPoint(r.Left - 2, r.Top + 5), QPoint(r.Right + 1, r.Top + 5),
                  QPoint(r.Left + 5, r.Top - 2), QPoint(r.Left + 5, r.Bottom + 1)})
                if (QRect(0, 0, 345, 377).contains(outside))
                    QCOMPARE(TestSupport::pixel(*f.pbGraph, outside.x(), outside.y()), clBlack);
            // Ends the exposure, so that the next round starts a new trial from rest.
            f.tmExp->fire();
        }
        // Thirty trials have to reach each of the five windows at least once.
        QCOMPARE(seen.size(), std::size_t(5));
    }

    void defaultsShowTheFirstStimulusAndEndInTheAnswerPanel() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        // The focus check after the blank needs an active window.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // The series as its start leaves it with the default parameters.
        BuildWindowRects(f);
        f.state.ExposureStep = 1;
        f.btOk3->setEnabled(true);
        f.btClose3->setEnabled(true);
        TimerEventCounter counter(*f.tmExp);

        // A real mouse click this time, which a disabled button would ignore, hence the two
        // setEnabled calls above.
        QTest::mouseClick(f.btOk3, Qt::LeftButton);
        QCOMPARE(f.state.Stimulus.str(), std::string("0082"));
        QCOMPARE(f.state.RandomState, 1172187917u); // four digits and one window drawn
        QVERIFY(f.tmExp->Enabled());
        QCOMPARE(f.tmExp->Interval(), 55);

        // Each line shows its two digits exactly as the font writes them.
        const int size = 3;
        for (const StimulusLine& line : kDefaultMatrixLines) {
            const QRect cell = cellOf(line, size);
            // A new QImage holds undefined pixels, so the comparison relies on TextOut covering
            // the whole cell with the brush colour behind the digits.
            QImage reference(cell.size(), QImage::Format_RGB32);
            TCanvas canvas(&reference);
            canvas.Brush.Color = clBlack; // cgCv2 and cgCv3 of the defaults
            canvas.Font = symbolFont(size);
            canvas.Font.Color = clWhite;
            canvas.TextOut(0, 0, line.text);
            QCOMPARE(f.pbGraph->image().copy(cell), reference);
        }
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 88, 96), clWhite); // the window, cgCv1
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 86, 94), clBlack); // its outline
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 50, 50), clBlack); // around it

        // The end of the exposure in one step: the timer switches itself off, the area goes black,
        // the answer panel replaces the question and the edit field takes the focus.
        f.tmExp->fire();
        QCOMPARE(counter.events, 1);
        QVERIFY(!f.tmExp->Enabled());
        QVERIFY(allBlack(f.pbGraph->image()));
        QVERIFY(!f.gbMenu3->isVisible());
        QVERIFY(f.gbMenu5->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.edMenu5);

        // A second event of the same trial does not come through.
        f.gbMenu5->hide();
        // The panels are put back by hand, so that a second run of the handler would give itself
        // away by swapping them again.
        f.gbMenu3->show();
        f.tmExp->fire();
        // Firing a disabled timer does not reach the handler, so the count stays at 1.
        QCOMPARE(counter.events, 1);
        QVERIFY(f.gbMenu3->isVisible());
        QVERIFY(!f.gbMenu5->isVisible());
    }

    void theNextTrialEnablesTheTimerAgain() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        f.state.ExposureStep = 2;
        TimerEventCounter counter(*f.tmExp);
        // Each round fires twice but adds one event, because the first event switches the timer
        // off and the next btOk3Click switches it on again. Six calls to fire make three events.
        for (int trial = 1; trial <= 3; ++trial) {
            f.btOk3Click();
            f.tmExp->fire();
            f.tmExp->fire();
            QCOMPARE(counter.events, trial);
        }
    }

    void theStimulusReachesTheScreenInOnePiece() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        TPaintBox& box = *f.pbGraph;
        // Reads the pixel from the screen and not from the box's own image, which is where the two
        // can differ. The position is scaled because a grab on a dense display has more pixels
        // than the window has units.
        const auto onScreen = [&](int x, int y) {
            const QPoint at = box.mapTo(&f.window, QPoint(x, y));
            const QImage shot = f.window.screen()->grabWindow(f.window.winId()).toImage();
            return shot.pixelColor(at * shot.devicePixelRatio());
        };
        // Puts a known black on the screen first, so that the checks inside the batch compare with
        // something definite.
        box.Canvas().Brush.Color = clBlack;
        box.Canvas().Rectangle(0, 0, box.Width(), box.Height());
        QCOMPARE(onScreen(120, 120), clBlack);
        {
            // Holds back the transfer to the screen until the outermost batch goes out of scope.
            // The braces matter: the checks after them rely on the batch having ended.
            const TPaintBox::FlushBatch batch(box);
            box.Canvas().Brush.Color = kFill;
            box.Canvas().Rectangle(100, 100, 200, 200);
            {
                const TPaintBox::FlushBatch inner(box);
                box.Canvas().Brush.Color = kCell;
                box.Canvas().Rectangle(150, 150, 160, 160);
            }
            // Nothing of it has been shown yet, not even by the inner batch.
            QCOMPARE(onScreen(120, 120), clBlack);
            QCOMPARE(onScreen(155, 155), clBlack);
            // The canvas itself is up to date all along; what waits is the transfer to the screen.
            QCOMPARE(TestSupport::pixel(box, 155, 155), kCell);
        }
        QCOMPARE(onScreen(120, 120), kFill);
        QCOMPARE(onScreen(155, 155), kCell);
    }

    // Drawn while nothing can reach the screen, an exposure still starts with
    // its own stimulus: its interval is not counted from some long-past moment.
    void anExposureIsCountedFromItsOwnStimulus_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("not yet shown") << QStringLiteral("new");
        QTest::newRow("hidden after showing") << QStringLiteral("hidden");
        QTest::newRow("shown") << QStringLiteral("shown");
    }
    void anExposureIsCountedFromItsOwnStimulus() {
        QFETCH(QString, window);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        if (window != u"new")
            fx.show();
        if (window == u"hidden")
            f.window.hide();
        BuildWindowRects(f);
        f.state.ExposureStep = 18;
        // The onset must fall between this moment and the one just after the click, in the hidden
        // cases too. A time left over from an earlier showing, or never set, would lie before it.
        const auto before = std::chrono::steady_clock::now();
        f.btOk3Click();
        const auto onset = f.pbGraph->LastShown();
        QVERIFY(onset >= before);
        QVERIFY(onset <= std::chrono::steady_clock::now());
        QVERIFY(f.tmExp->Enabled());
        // 18 steps of 55 ms make 990. The deadline is exact because it is counted from the onset
        // and not from the moment the timer was started.
        QCOMPARE(f.tmExp->Deadline(), onset + std::chrono::milliseconds(990));
        // The next trial counts from its own stimulus again.
        f.tmExp->fire();
        // The end of the first exposure swapped the panels, so they are set back to the state in
        // which a trial is asked for.
        f.gbMenu5->setVisible(false);
        f.gbMenu3->setVisible(true);
        f.state.ExposureStep = 1;
        f.btOk3Click();
        QVERIFY(f.pbGraph->LastShown() > onset);
        QCOMPARE(f.tmExp->Deadline(), f.pbGraph->LastShown() + std::chrono::milliseconds(55));
    }

    // Each window keeps the times of its own pictures.
    void twoWindowsKeepTheirOwnExposures() {
        // Two whole forms at once: an onset time shared between them would be overwritten by the
        // second trial and fail the checks on the first.
        TestSupport::FormFixture first, second;
        first.show();
        second.show();
        for (auto* fx : {&first, &second}) {
            BuildWindowRects(fx->f());
            fx->f().state.ExposureStep = 18;
        }
        first.f().btOk3Click();
        const auto firstOnset = first.f().pbGraph->LastShown();
        second.f().btOk3Click();
        QVERIFY(second.f().pbGraph->LastShown() > firstOnset);
        QCOMPARE(first.f().pbGraph->LastShown(), firstOnset);
        QCOMPARE(first.f().tmExp->Deadline(), firstOnset + std::chrono::milliseconds(990));
        // The blank belongs to the second form alone. The first keeps its onset and still has its
        // stimulus on show.
        second.f().tmExp->fire();
        QCOMPARE(first.f().pbGraph->LastShown(), firstOnset);
        QVERIFY(allBlack(second.f().pbGraph->image()));
        QVERIFY(!allBlack(first.f().pbGraph->image()));
    }

    void closingDuringAnExposureEndsWithoutFurtherEvents() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        f.state.ExposureStep = 18;
        TimerEventCounter counter(*f.tmExp);
        f.btOk3Click();
        // Kept for comparison after the window closes: the picture must stay as it was, since
        // closing stops the timer without running the end of the exposure.
        const QImage stimulus = f.pbGraph->image();
        QVERIFY(f.tmExp->Enabled());

        QVERIFY(f.window.close());
        QVERIFY(!f.window.isVisible());
        QVERIFY(!f.tmExp->Enabled());
        // Stands for an event arriving late, after the window has closed. It must neither reach
        // the handler nor bring up the answer panel.
        f.tmExp->fire();
        QCOMPARE(counter.events, 0);
        QCOMPARE(f.pbGraph->image(), stimulus); // no blank
        QVERIFY(f.gbMenu5->isHidden());
    }

    // A repaint of the work area during the exposure (the window system may
    // ask for one at any time) shows the stimulus again, not the preview that
    // the paint handler draws otherwise; after the blank, the preview's turn.
    void aRepaintDuringTheExposureKeepsTheStimulus() {
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        setUpTrial(f, kMatrix, 3);
        f.state.ExposureStep = 18;
        f.btOk3Click();
        QVERIFY(ExposureRunning(f));
        const QImage stimulus = f.pbGraph->image();
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 88, 96), kFill);
        // repaint() paints before it returns, so the next line already sees what the paint handler
        // did.
        f.pbGraph->repaint();
        QCOMPARE(f.pbGraph->image(), stimulus);
        const QPoint at = f.pbGraph->mapTo(&f.window, QPoint(88, 96));
        // The screen is checked besides the image, as a preview could reach the one and not the
        // other.
        QImage shot = f.window.screen()->grabWindow(f.window.winId()).toImage();
        QCOMPARE(shot.pixelColor(at * shot.devicePixelRatio()), kFill);

        f.tmExp->fire();
        QVERIFY(!ExposureRunning(f));
        QVERIFY(allBlack(f.pbGraph->image()));
        f.pbGraph->repaint();
        // The preview: the background colour in the middle quarter.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 100, 100), kFill);
        // The middle quarter starts a quarter of the way in, at 345 / 4 = 86 and 377 / 4 = 94, so
        // 100, 100 lies in it and 20, 20 does not.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 20, 20), clBlack);
    }

    // Where nobody could see the stimulus, the record says so.
    void anExposureNobodyCouldSee_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<ExposureOutcome>("outcome");
        QTest::newRow("shown") << QStringLiteral("shown") << ExposureOutcome::Ok;
        QTest::newRow("never shown") << QStringLiteral("new") << ExposureOutcome::WindowNotVisible;
        QTest::newRow("hidden") << QStringLiteral("hidden") << ExposureOutcome::WindowNotVisible;
        QTest::newRow("minimised")
            << QStringLiteral("minimised") << ExposureOutcome::WindowNotVisible;
        QTest::newRow("hidden during the exposure")
            << QStringLiteral("hidden later") << ExposureOutcome::WindowNotVisible;
    }
    void anExposureNobodyCouldSee() {
        QFETCH(QString, window);
        QFETCH(ExposureOutcome, outcome);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        if (window != u"new")
            fx.show();
        if (window == u"hidden")
            f.window.hide();
        if (window == u"minimised") {
            f.window.showMinimized();
            // Minimising is up to the window system and may take a moment, so the test waits until
            // it has happened.
            QTRY_VERIFY(f.window.isMinimized());
        }
        BuildWindowRects(f);
        f.state.ExposureStep = 1;
        f.btOk3Click();
        // The window was visible when the stimulus was drawn and goes away before the blank, so a
        // check at the start alone would report Ok here.
        if (window == u"hidden later")
            f.window.hide();
        f.tmExp->fire();
        // One trial leaves one record, also where the window was not visible.
        QCOMPARE(f.state.Exposures.size(), std::size_t(1));
        // Fired at once: well within the step's 55 ms, never late.
        QVERIFY(f.state.Exposures.back().lengthMs < 55);
        QCOMPARE(f.state.Exposures.back().outcome, outcome);
    }

    // An experiment told not to raise the presenting thread (the benchmark's
    // comparison) leaves it as it is through the exposure; told again, it raises.
    void anExposureRaisesOnlyWhereTheExperimentAsks_data() {
        QTest::addColumn<bool>("raise");
        QTest::newRow("told not to raise") << false;
        QTest::newRow("told to raise") << true;
    }
    void anExposureRaisesOnlyWhereTheExperimentAsks() {
        QFETCH(bool, raise);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        f.state.ExposureStep = 1;
        // On Linux the nice value belongs to the thread, so the thread's own id is passed and not
        // that of the process. A lower value means a higher priority.
        const auto nice = [] { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); };
        const int niceBefore = nice();
        // Empty until the hook has run, which tells a hook that was not called from one that found
        // the thread not raised.
        std::optional<bool> raisedInside;
        int niceInside = niceBefore;
        // The hook runs within btOk3Click, while the exposure is on, and notes the priority as it
        // is at that moment.
        f.controller.setFaultInExposure([&] {
            raisedInside = ThreadPriority::Raised();
            niceInside = nice();
        });
        f.controller.setRaisePriority(raise);
        f.btOk3Click();
        // The hook refers to local variables of this function, so it is taken out as soon as it
        // has served.
        f.controller.setFaultInExposure({});
        QVERIFY(raisedInside.has_value());
        if (raise) {
            // Raising needs rights that the system may not grant. That is no failure of the
            // program, so the row is skipped; the row without raising is checked in full
            // everywhere.
            if (!*raisedInside)
                QSKIP("raising a thread's priority is not allowed here");
            QVERIFY(niceInside < niceBefore);
        } else {
            QVERIFY(!*raisedInside);
            QCOMPARE(niceInside, niceBefore);
        }
        f.tmExp->fire();
        // After the blank both rows end alike, with the thread at the nice value it started with.
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(nice(), niceBefore);
    }

    // However the exposure ends, the thread does not stay raised: a fault
    // inside it, the window closed or destroyed in the middle of it.
    void thePriorityIsPutBackHoweverTheExposureEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("the blank") << QStringLiteral("blank");
        QTest::newRow("a fault thrown inside") << QStringLiteral("fault");
        QTest::newRow("the window closed") << QStringLiteral("closed");
        QTest::newRow("the window destroyed") << QStringLiteral("destroyed");
    }
    void thePriorityIsPutBackHoweverTheExposureEnds() {
        QFETCH(QString, end);
        TestSupport::FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        BuildWindowRects(f);
        f.state.ExposureStep = 18;
        bool raisedInside = false;
        f.controller.setFaultInExposure([&] {
            // Noted before the throw, so the fault row can also tell whether the system allowed
            // raising at all.
            raisedInside = ThreadPriority::Raised();
            if (end == u"fault")
                throw std::runtime_error("fault inside the exposure");
        });
        if (end == u"fault") {
            // The exception comes out through btOk3Click to the caller. No timer event follows in
            // this row, so by the check below the priority must have been put back on the way out.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.btOk3Click());
        } else {
            f.btOk3Click();
        }
        f.controller.setFaultInExposure({});
        if (!raisedInside)
            QSKIP("raising a thread's priority is not allowed here");
        if (end == u"blank") {
            // The priority stays up after btOk3Click has returned and lasts until the exposure
            // ends, which is why each of these rows has to end it in its own way.
            QVERIFY(ThreadPriority::Raised());
            f.tmExp->fire();
        } else if (end == u"closed") {
            QVERIFY(ThreadPriority::Raised());
            QVERIFY(f.window.close());
        } else if (end == u"destroyed") {
            QVERIFY(ThreadPriority::Raised());
            // Destroys the form with its timer still running. From here on f refers to nothing and
            // must not be used.
            fx.form.reset();
        }
        QVERIFY(!ThreadPriority::Raised());
        // The form is gone in the "destroyed" row, so f is touched only while the fixture still
        // holds it.
        if (fx.form)
            QVERIFY(!ExposureRunning(f));
    }
};

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
