#include "TestSupport.h"
#include "TestTexts.h"
#include "flow/FlowState.h"
#include "params/Preview.h"
#include "results/GraphGeometry.h"
#include "results/ResultsGraph.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <memory>

using TestSupport::pixel;
using TestTexts::kStepX;
using TestTexts::kTickY;

namespace {
// The work area as laid out: 345 x 377.
constexpr int W = 345;
constexpr int H = 377;

bool isWhite(const TPaintBox& box, int x, int y) {
    return pixel(box, x, y) == clWhite;
}

// Where a text written at (x, y) in this font lands, as drawn on white alone.
QImage textAlone(const TFont& font, int x, int y, const QString& text, QRect* cell) {
    // The image has the size of the whole work area, so the text is drawn at its real coordinates
    // and a pixel here can be compared with the pixel at the same place in the paint box.
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(clWhite);
    TCanvas canvas(&image);
    canvas.Font = font;
    canvas.Brush.Color = clWhite;
    canvas.TextOut(x, y, text);
    *cell = QRect(x, y, canvas.TextWidth(text), canvas.TextHeight(text));
    return image;
}

// The text's cell on the work area shows exactly that text in that font.
void verifyText(const TPaintBox& box, const TFont& font, int x, int y, const QString& text) {
    // The expected pixels are drawn anew with the same font rather than stored, so glyph shapes
    // and smoothing agree with whatever font the machine supplies.
    QRect cell;
    const QImage alone = textAlone(font, x, y, text, &cell);
    int ink = 0;
    // QRect::bottom() and right() are the last row and column inside the cell, hence <=. A cell at
    // x = 8 that is 7 wide covers 8 to 14.
    for (int py = cell.top(); py <= cell.bottom(); ++py)
        for (int px = cell.left(); px <= cell.right(); ++px) {
            const QColor want = alone.pixelColor(px, py);
            // Counts the expected pixels that are not white. Without this count a text that
            // renders as nothing would match an empty background and pass.
            ink += want != clWhite;
            if (pixel(box, px, py) != want)
                QFAIL(qPrintable(QStringLiteral("text \"%1\" at (%2, %3) differs at (%4, %5)")
                                     .arg(text)
                                     .arg(x)
                                     .arg(y)
                                     .arg(px)
                                     .arg(py)));
        }
    QVERIFY2(ink > 0, qPrintable(text));
}

// A marker of the box (x - 3, y - 3)-(x + 3, y + 3): its outline reaches
// exactly the box on the middle row and column, its inside has the fill.
void verifyMarker(const TPaintBox& box, int x, int y, const QColor& fill) {
    // The box covers x - 3 to x + 2 and y - 3 to y + 2, as its right and bottom edges are
    // exclusive. Probing row y - 1 also keeps clear of a flat curve piece, which runs along row y,
    // and of the horizontal axis when y is 330.
    const int cx = x - 1, cy = y - 1; // the middle pixel of the 6 x 6 box
    auto firstNonWhite = [&](int fromX, int fromY, int dx, int dy) {
        // Walks at most 12 pixels and gives the distance to the first one that is not white. The
        // -1 for none found can never equal the expected 5.
        for (int i = 0; i < 12; ++i)
            if (!isWhite(box, fromX + i * dx, fromY + i * dy))
                return i;
        return -1;
    };
    const QString where = QStringLiteral("marker at (%1, %2)").arg(x).arg(y);
    // Starting at x - 8, five white pixels must come before the outline at x - 3. For x = 53 the
    // walk begins at 45 and has to stop at 50.
    QVERIFY2(firstNonWhite(x - 8, cy, 1, 0) == 5, qPrintable(where + " left"));
    // From the other side the walk starts at x + 7 and stops at x + 2, so the two checks together
    // fix the width at 6 pixels. The next two do the same for the height.
    QVERIFY2(firstNonWhite(x + 7, cy, -1, 0) == 5, qPrintable(where + " right"));
    QVERIFY2(firstNonWhite(cx, y - 8, 0, 1) == 5, qPrintable(where + " top"));
    QVERIFY2(firstNonWhite(cx, y + 7, 0, -1) == 5, qPrintable(where + " bottom"));
    // the curve's next line leaves from (x, y), so the fill is probed up left
    QVERIFY2(pixel(box, cx, cy) == fill, qPrintable(where + " fill"));
    // The neighbour has to carry the fill as well, so a single stray pixel in the middle is not
    // enough.
    QVERIFY2(pixel(box, cx - 1, cy) == fill, qPrintable(where + " fill"));
}

void verifyNoMarker(const TPaintBox& box, int x, int y) {
    // Scans the same 6 x 6 pixels that verifyMarker() expects a marker to fill. For y = 330 this
    // leaves rows 327 to 329, which is still half of a marker. A failing check returns from this
    // helper only, and the calling test goes on.
    for (int py = y - 3; py < y + 3; ++py)
        for (int px = x - 3; px < x + 3; ++px)
            if (py < 330 && px != 24) // not the axes and ticks
                QVERIFY2(isWhite(box, px, py),
                         qPrintable(QStringLiteral("no marker at (%1, %2)").arg(x).arg(y)));
}

// A marker expected on the work area: step, share's y, black or white fill.
struct Marker {
    int step;
    // A pixel row, not a share. P = 0 lies at row 330 and P = 1 at row 94, so a share p lies at
    // 330 - 236 p: 0.5 gives 212 and 0.25 gives 271.
    int y;
    bool black;
};
} // namespace
// Lets QFETCH and addColumn carry the type in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Marker)

class TestResultsGraph : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }
    TPaintBox& box() { return *f().pbGraph; }

    // An ended experiment with these exposures; subject k holds the share
    // shares[k - 1] at every step.
    void setResults(bool group, int subjects, int minExposure, int maxExposure,
                    const QList<double>& shares) {
        (group ? f().rbFoEx2 : f().rbFoEx1)->setChecked(true);
        // The exposures go in as text and are then taken over by keepParameters(), so both fields
        // must be set before that call. The rows use multiples of 55 ms, where step s stands for
        // 55 s: 165 is step 3 and 990 is step 18.
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        // A failure here leaves setResults() early, with the state below not filled in, while the
        // calling test still runs on.
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = subjects;
        f().state.Flow = FlowState::GraphResultsQuestion;
        // Clears the whole matrix first, so a subject without an entry in shares has the share 0
        // at every step. An empty list therefore means all zeros.
        f().state.ResultMatrix = {};
        // Rows count subjects from 0, columns count steps from 1: subject 3 at step 2 is
        // ResultMatrix[2][2].
        for (int r = 0; r < shares.size(); ++r)
            for (int s = 1; s <= 18; ++s)
                f().state.ResultMatrix[r][s] = shares[r];
        // With all these panels hidden, a panel found visible later was brought up by the code
        // called after this.
        for (QGroupBox* panel :
             {f().gbMenu3, f().gbMenu4, f().gbMenu5, f().gbMenu6, f().gbMenu7, f().gbMenu8})
            panel->hide();
        f().sgTab->hide();
        // the font a paint gives the canvas
        box().Canvas().Font = box().PaintFont;
    }

    // Covers the work area with a colour the graph never uses.
    void scribble() {
        box().Canvas().Brush.Color = QColor(10, 200, 30);
        box().Canvas().Rectangle(0, 0, W, H);
    }

private slots:
    // Runs once before the first init(), so the environment is set before any window is built.
    void initTestCase() { TestSupport::pinEnvironment(); }
    // A new window for every test and row: no drawing or state of one reaches
    // the next.
    void init() {
        fixture = std::make_unique<TestSupport::FormFixture>();
        // The window must be shown because QWidget::repaint() does nothing on a hidden widget.
        fixture->show();
        // The expected positions in this class are absolute pixels for this size. If init() fails
        // here, Qt Test skips the test function for that row.
        QCOMPARE(box().Width(), W);
        QCOMPARE(box().Height(), H);
    }
    void cleanup() { fixture.reset(); }

    void axesPixels_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("black");
        QTest::newRow("frame top left") << QPoint(0, 0) << true;
        // The frame's last pixel is (344, 376), one less than the size in each direction.
        QTest::newRow("frame bottom right") << QPoint(W - 1, H - 1) << true;
        QTest::newRow("inside the frame") << QPoint(1, 1) << false;
        QTest::newRow("vertical axis top") << QPoint(24, 47) << true;
        QTest::newRow("vertical axis middle") << QPoint(24, 200) << true;
        QTest::newRow("left of the vertical axis") << QPoint(23, 200) << false;
        QTest::newRow("right of the vertical axis") << QPoint(25, 200) << false;
        QTest::newRow("above the vertical axis") << QPoint(24, 46) << false;
        QTest::newRow("corner of the axes") << QPoint(24, 330) << true;
        QTest::newRow("horizontal axis") << QPoint(200, 330) << true;
        QTest::newRow("above the horizontal axis") << QPoint(200, 329) << false;
        QTest::newRow("below the horizontal axis") << QPoint(200, 331) << false;
        QTest::newRow("horizontal axis end") << QPoint(326, 330) << true;
        QTest::newRow("right of the axis end") << QPoint(327, 330) << false;
        QTest::newRow("top arrow left start") << QPoint(20, 51) << true;
        QTest::newRow("top arrow left") << QPoint(23, 48) << true;
        QTest::newRow("top arrow right") << QPoint(27, 50) << true;
        // The arrow's second stroke runs from the tip at (24, 47) towards (28, 51), but a line
        // does not set its end point, so (27, 50) is the last black pixel. The lower stroke of the
        // right arrow ends the same way, short of (322, 334).
        QTest::newRow("top arrow right end unset") << QPoint(28, 51) << false;
        QTest::newRow("right arrow upper start") << QPoint(322, 326) << true;
        QTest::newRow("right arrow upper") << QPoint(325, 329) << true;
        QTest::newRow("right arrow lower") << QPoint(323, 333) << true;
        QTest::newRow("right arrow lower end unset") << QPoint(322, 334) << false;
        // A vertical tick covers columns 22 and 23 and joins the axis at 24. The white pixels at
        // column 21 and in the row below fix its length and its thickness of one pixel.
        for (int k = 1; k <= 10; ++k) {
            const int y = kTickY[k];
            QTest::addRow("vertical tick %d start", k) << QPoint(22, y) << true;
            QTest::addRow("vertical tick %d", k) << QPoint(23, y) << true;
            QTest::addRow("left of vertical tick %d", k) << QPoint(21, y) << false;
            QTest::addRow("below vertical tick %d", k) << QPoint(23, y + 1) << false;
        }
        QTest::newRow("no vertical tick at P = 0") << QPoint(23, 330) << false;
        // A horizontal tick hangs below the axis on rows 331 and 332. Row 333 and the column to
        // its right must stay white.
        for (int k = 1; k <= 20; ++k) {
            const int x = kStepX[k];
            QTest::addRow("horizontal tick %d", k) << QPoint(x, 331) << true;
            QTest::addRow("horizontal tick %d end", k) << QPoint(x, 332) << true;
            QTest::addRow("below horizontal tick %d", k) << QPoint(x, 333) << false;
            QTest::addRow("right of horizontal tick %d", k) << QPoint(x + 1, 331) << false;
        }
    }
    void axesPixels() {
        QFETCH(QPoint, at);
        QFETCH(bool, black);
        // Overpaints the box first, so a pixel expected white proves that the axes cleared their
        // background.
        scribble();
        setResults(true, 2, 55, 990, {});
        DrawGraphAxes(f());
        QCOMPARE(pixel(box(), at.x(), at.y()), black ? clBlack : clWhite);
    }

    void axesLabels_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text");
        // Each number starts 8 px above the row of its value: 0,2 lies at 330 - 47.2, rounded 283,
        // so its text starts at 275, and 1 lies at 94, so its text starts at 86.
        QTest::newRow("0,2") << QPoint(2, 275) << "0,2";
        QTest::newRow("0,4") << QPoint(2, 228) << "0,4";
        QTest::newRow("0,6") << QPoint(2, 180) << "0,6";
        QTest::newRow("0,8") << QPoint(2, 133) << "0,8";
        QTest::newRow("1") << QPoint(8, 86) << "1";
        QTest::newRow("P") << QPoint(8, 39) << "P";
        // Centred under the steps 0, 5, .. 20 (R((5k + 1) W / 24 - w / 2) + 10),
        // in the window font as Liberation Sans gives it.
        QTest::newRow("0 ms") << QPoint(21, 335) << "0";
        // Here k = 1 and the text is 22 px wide: 6 * 345 / 24 - 11 = 75.25, rounded 75, plus 10
        // gives 85.
        QTest::newRow("275 ms") << QPoint(85, 335) << "275";
        QTest::newRow("550 ms") << QPoint(157, 335) << "550";
        QTest::newRow("825 ms") << QPoint(229, 335) << "825";
        QTest::newRow("1100 ms") << QPoint(298, 335) << "1100";
        // 1100 starts at 298 and is 28 px wide, so 298 + 28 + 7 = 333. A different font width
        // would move this position.
        QTest::newRow("t, 7 px after 1100") << QPoint(333, 335) << "t";
    }
    void axesLabels() {
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        setResults(true, 2, 55, 990, {});
        DrawGraphAxes(f());
        verifyText(box(), box().PaintFont, at.x(), at.y(), text);
    }

    // What ShowGraph draws and which panel it brings forward.
    void curvesAndLegend_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("minExposure");
        QTest::addColumn<int>("maxExposure");
        QTest::addColumn<QList<double>>("shares"); // of subject 1, 2, ...
        QTest::addColumn<QList<Marker>>("markers");
        QTest::addColumn<QList<Marker>>("noMarkers");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<bool>("menu7");
        QTest::addColumn<bool>("menu8");

        // In the individual form both series are drawn although 101 names neither of them. The
        // exposures 55 to 165 span steps 1 to 3, and the absent markers at step 4 show that the
        // curves stop at the longest exposure.
        QTest::newRow("individual form: both series")
            << false << 2 << 101 << 101 << 55 << 165 << QList<double>{0.5, 1.0}
            << QList<Marker>{{1, 212, true}, {2, 212, true}, {3, 212, true},
                             {1, 94, false}, {2, 94, false}, {3, 94, false}}
            << QList<Marker>{{4, 212, true}, {4, 94, true}} << QStringList{"1", "2"} << true
            << false;
        // With equal limits of 990 the curve is a single point at step 18. One curve has no
        // legend, but gbMenu7 still comes forward.
        QTest::newRow("group of one")
            << true << 1 << 101 << 101 << 990 << 990 << QList<double>{0.0}
            << QList<Marker>{{18, 330, true}} << QList<Marker>{{17, 330, true}} << QStringList{}
            << true << false;
        // With more than one subject in a group and no valid pair, only the axes appear and
        // gbMenu8 comes forward.
        QTest::newRow("group of three: empty axes")
            << true << 3 << 101 << 101 << 55 << 165 << QList<double>{0.5, 1.0, 0.0}
            << QList<Marker>{} << QList<Marker>{{1, 212, true}, {1, 94, true}, {2, 212, true}}
            << QStringList{} << false << true;
        // The order of the pair decides the colours: subject 3, named first, is black at P = 0 and
        // subject 1 is white at P = 0.5. Subject 2, at row 94, must not appear.
        QTest::newRow("pair 3 and 1")
            << true << 3 << 3 << 1 << 110 << 165 << QList<double>{0.5, 1.0, 0.0}
            << QList<Marker>{{2, 330, true}, {3, 330, true}, {2, 212, false}, {3, 212, false}}
            << QList<Marker>{{2, 94, true}, {1, 212, true}} << QStringList{"3", "1"} << false
            << false;
        // Both curves share the same points, and the white markers expected here show that the
        // second curve is drawn over the first.
        QTest::newRow("the same subject twice")
            << true << 4 << 2 << 2 << 550 << 605 << QList<double>{0.5, 1.0}
            << QList<Marker>{{10, 94, false}, {11, 94, false}} << QList<Marker>{{10, 212, true}}
            << QStringList{"2", "2"} << false << false;
        // A share is not clamped: 1.2 gives 330 - 283.2 = 46.8, rounded to row 47, above the row
        // of P = 1. The tiny excess over 1 in the other share still rounds to row 94.
        QTest::newRow("shares outside 0..1 where the formula puts them")
            << true << 2 << 1 << 2 << 275 << 275 << QList<double>{1.2, 1.0000000000000002}
            << QList<Marker>{{5, 47, true}, {5, 94, false}} << QList<Marker>{{4, 94, true}}
            << QStringList{"1", "2"} << false << false;
    }
    void curvesAndLegend() {
        QFETCH(bool, group);
        QFETCH(int, subjects);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, minExposure);
        QFETCH(int, maxExposure);
        QFETCH(QList<double>, shares);
        QFETCH(QList<Marker>, markers);
        QFETCH(QList<Marker>, noMarkers);
        QFETCH(QStringList, legend);
        QFETCH(bool, menu7);
        QFETCH(bool, menu8);
        scribble();
        setResults(group, subjects, minExposure, maxExposure, shares);
        // Kept for the comparison at the end, which requires that drawing leaves the results
        // unchanged.
        const auto matrix = f().state.ResultMatrix;

        ShowGraph(f(), std::uint8_t(first), std::uint8_t(second));

        QVERIFY(isWhite(box(), 1, 1)); // the axes were drawn first
        QCOMPARE(pixel(box(), 24, 200), clBlack);
        for (const Marker& m : markers)
            verifyMarker(box(), kStepX[m.step], m.y, m.black ? clBlack : clWhite);
        // Just the step and the row of these entries count. The fill is ignored, since no marker
        // of either colour may be there.
        for (const Marker& m : noMarkers)
            verifyNoMarker(box(), kStepX[m.step], m.y);
        if (legend.isEmpty()) {
            // The area from x = 305 to 343 and y = 5 to 59 takes in both legend markers, at (315,
            // 20) and (315, 40), and the start of the numbers at x = 320.
            for (int y = 5; y < 60; ++y)
                for (int x = W - 40; x < W - 1; ++x)
                    QVERIFY(isWhite(box(), x, y));
        } else {
            verifyMarker(box(), W - 30, 20, clBlack);
            verifyMarker(box(), W - 30, 40, clWhite);
            const TFont font = box().Canvas().Font;
            TCanvas measure;
            measure.Font = font;
            const int h = measure.TextHeight(legend[0]);
            // The number is centred on the row of its marker. A text height of 15 gives
            // qRound(7.5) = 8, so the first number would start at row 12.
            verifyText(box(), font, W - 25, 20 - qRound(h / 2.0), legend[0]);
            verifyText(box(), font, W - 25, 40 - qRound(h / 2.0), legend[1]);
        }
        // isHidden() reads the widget's own flag, so the answer does not depend on whether its
        // parents are visible. When a pair is named, neither panel comes forward.
        QCOMPARE(!f().gbMenu7->isHidden(), menu7);
        QCOMPARE(!f().gbMenu8->isHidden(), menu8);
        QCOMPARE(f().state.SubjectNo, subjects);
        QVERIFY(f().state.ResultMatrix == matrix);
    }

    // A row of the adaptive method is drawn at the steps it ran alone: no
    // point at a step it never ran, the line straight from one step run to
    // the next. An ascending row beside it is drawn exactly as without.
    void adaptiveRowAtStepsRun_data() {
        QTest::addColumn<int>("method");
        QTest::newRow("adaptive") << int(ExposureMethod::Adaptive);
        QTest::newRow("ascending") << int(ExposureMethod::Ascending);
    }
    void adaptiveRowAtStepsRun() {
        QFETCH(int, method);
        const ShownResults shown = TestSupport::OneSeriesShown(
            ExposureMethod(method), 55, 330,
            ExposureMethod(method) == ExposureMethod::Adaptive
                ? SeriesCounts{{2, 3, 3}, {5, 4, 4}}
                : SeriesCounts{{1, 0, 5}, {2, 5, 5}, {3, 0, 5}, {4, 0, 5}, {5, 5, 5}, {6, 0, 5}});
        const ExperimentState& state = shown.state;

        const auto draw = [&](const ShownResults* with) {
            QImage image(W, H, QImage::Format_RGB32);
            TCanvas canvas(&image);
            DrawGraph(canvas, W, H, state, 1, 101, with);
            return image;
        };
        const QImage drawn = draw(&shown);
        const GraphGeometry g{W, H};
        const auto black = [&](QPoint p) { return drawn.pixelColor(p) == QColor(clBlack); };
        for (const int step : {2, 5})
            QVERIFY(black(g.point(step, 1.0)));
        if (ExposureMethod(method) != ExposureMethod::Adaptive) {
            QCOMPARE(drawn, draw(nullptr));
            return;
        }
        for (const int step : {1, 3, 4, 6}) {
            // Just above the axis, where a point at P = 0 would be filled.
            const QPoint at = g.point(step, 0) - QPoint(0, 2);
            QVERIFY2(!black(at), qPrintable(QStringLiteral("a point at step %1").arg(step)));
        }
        // The line from step 2 to step 5 stays at P = 1.
        const QPoint middle = (g.point(3, 1.0) + g.point(4, 1.0)) / 2;
        QVERIFY(black(middle));
    }

    void curveRunsThroughItsPoints() {
        setResults(true, 1, 55, 165, {});
        // Overwrites the zeros from setResults() to get one rising and one flat piece, which a
        // share that is equal at every step could not give.
        f().state.ResultMatrix[0][1] = 0.0;
        f().state.ResultMatrix[0][2] = 1.0;
        f().state.ResultMatrix[0][3] = 1.0;
        ShowGraph(f(), 1, 101);
        // the flat piece from step 2 to step 3 at P = 1
        for (int x = kStepX[2] + 3; x < kStepX[3] - 3; ++x)
            QCOMPARE(pixel(box(), x, 94), clBlack);
        // Column 60 lies between the markers of steps 2 and 3, so white rows above and below row
        // 94 show that the line is one pixel thick.
        QVERIFY(isWhite(box(), 60, 93));
        QVERIFY(isWhite(box(), 60, 95));
        // the rising piece from step 1 to step 2 passes its middle
        bool crossed = false;
        // Step 1 is at x = 39 and step 2 at x = 53, so the middle is x = 46 at row 212, halfway
        // between 330 and 94. Two columns either way allow for how the steep line is rasterised.
        for (int x = 44; x <= 48; ++x)
            crossed = crossed || pixel(box(), x, 212) == clBlack;
        QVERIFY(crossed);
    }

    // Text in the font the canvas carries: the paint box's own at a paint,
    // the one left from the last drawing otherwise.
    void textFont_data() {
        QTest::addColumn<bool>("paint");
        QTest::newRow("at a paint") << true;
        QTest::newRow("outside a paint") << false;
    }
    void textFont() {
        QFETCH(bool, paint);
        setResults(true, 4, 55, 165, {0.5, 1.0, 0.0, 0.25});
        // Has to be put on the canvas after setResults(), which sets the canvas font to the paint
        // box's own.
        const TFont left{QStringLiteral("Courier"), QColor(0, 0, 160), true, 17};
        box().Canvas().Font = left;
        if (paint) {
            f().state.CompareFirst = 3;
            f().state.CompareSecond = 1;
            EnterState(f(), FlowState::Graph); // after that pair was chosen
            // repaint() runs the paint handler before it returns, so the checks below already see
            // the new drawing. update() would merely queue it.
            box().repaint();
        } else {
            ShowGraph(f(), 3, 1);
        }
        const TFont font = paint ? box().PaintFont : left;
        // Drawing must also leave that font on the canvas, since the next drawing outside a paint
        // takes over whatever is there.
        QCOMPARE(box().Canvas().Font, font);
        verifyText(box(), font, 8, 86, QStringLiteral("1"));
        TCanvas measure;
        measure.Font = font;
        // the second legend number, written last (a large font overlaps the first)
        verifyText(box(), font, W - 25, 40 - qRound(measure.TextHeight("1") / 2.0),
                   QStringLiteral("1"));
    }

    // The results test ahead of the preview, as a repaint of the work area
    // meets it in each state of an experiment.
    void repaintOfTheWorkArea_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<FlowState>("state");
        QTest::addColumn<QString>("panel"); // the strip panel of that state
        QTest::addColumn<QPoint>("pair");   // last pair accepted, stale or not
        QTest::addColumn<bool>("results");  // the results test took over
        QTest::addColumn<QString>("view");  // "untouched", "axes", or first+second
        QTest::addColumn<bool>("menu7");
        QTest::addColumn<bool>("menu8");

        const auto row = [](const char* name, bool group, int subjects, FlowState state,
                            const char* panel, QPoint pair, bool results, const char* view,
                            bool menu7, bool menu8) {
            QTest::newRow(name) << group << subjects << state << QString::fromLatin1(panel) << pair
                                << results << QString::fromLatin1(view) << menu7 << menu8;
        };
        using S = FlowState;
        // The results take over once a group has at least one subject or the individual form has
        // both series. With 0 subjects here, and with one series in the next row, the preview
        // keeps the work area.
        row("parameters", true, 0, S::Parameters, "gbMenu3", {0, 0}, false, "untouched", false,
            false);
        row("between the two series", false, 1, S::SecondSeriesParameters, "gbMenu3", {0, 0}, false,
            "untouched", false, false);
        // The results test can take over without drawing anything: while a group is still running,
        // neither graph nor preview may touch the work area.
        row("group running, another subject?", true, 1, S::AnotherSubject, "gbMenu4", {0, 0}, true,
            "untouched", false, false);
        row("group running, third subject's answer", true, 2, S::Answer, "gbMenu5", {2, 1}, true,
            "untouched", false, false);
        row("group running, ready", true, 5, S::Ready, "gbMenu3", {4, 1}, true, "untouched", false,
            false);
        row("individual: results", false, 2, S::GraphResultsQuestion, "gbMenu6", {0, 0}, true,
            "1+2", true, false);
        row("individual: the table over the work area", false, 2, S::ResultsQuestion, "gbMenu6",
            {0, 0}, true, "untouched", false, false);
        row("group of four: the table over the work area", true, 4, S::ResultsQuestion, "gbMenu6",
            {3, 1}, true, "untouched", false, false);
        row("group of one: graph", true, 1, S::Graph, "gbMenu7", {0, 0}, true, "1", true, false);
        // The stored pair 2 and 3 must have no effect here, because the state is not yet Graph.
        // Empty axes appear, and gbMenu8 comes up beside gbMenu6.
        row("group of four, no pair yet", true, 4, S::GraphResultsQuestion, "gbMenu6", {2, 3}, true,
            "axes", false, true);
        row("group of four, pair choice", true, 4, S::PairChoice, "gbMenu8", {2, 3}, true, "axes",
            false, true);
        row("group of four, graph of the chosen pair", true, 4, S::Graph, "gbMenu7", {3, 1}, true,
            "3+1", true, false);
    }
    void repaintOfTheWorkArea() {
        QFETCH(bool, group);
        QFETCH(int, subjects);
        QFETCH(FlowState, state);
        QFETCH(QString, panel);
        QFETCH(QPoint, pair);
        QFETCH(bool, results);
        QFETCH(QString, view);
        QFETCH(bool, menu7);
        QFETCH(bool, menu8);
        // subject k's curve lies at y(k): 212, 94, 330, 271
        setResults(group, subjects, 55, 165, {0.5, 1.0, 0.0, 0.25});
        // Comes after setResults(), which hides the panels and sets a flow state of its own. The
        // pair is written after this call, so the row's values are the ones the repaint meets.
        EnterState(f(), state);
        f().state.CompareFirst = std::uint8_t(pair.x());
        f().state.CompareSecond = std::uint8_t(pair.y());
        QGroupBox* inUse = f().window.findChild<QGroupBox*>(panel);
        QVERIFY(inUse);
        // Makes sure that entering the state brought its panel up, as otherwise the visibility
        // checks at the end would say nothing.
        QVERIFY(!inUse->isHidden());
        scribble();
        // Taken from the scribbled box. It serves twice: for the direct call when the results do
        // not take over, and for the repaint in the rows marked untouched.
        const QImage before = box().image();
        const ExperimentState before_state = f().state;

        QCOMPARE(ShowResultsInstead(f()), results);
        if (!results)
            QCOMPARE(box().image(), before);
        // Covers whatever the direct call may have drawn, so the pixels checked below come from
        // the repaint alone.
        scribble();
        box().repaint(); // the paint handler, through DrawWorkArea
        if (results) {
            // Indexed by subject number, with entry 0 unused. Four different rows let a marker at
            // step 2 tell which subject's curve was drawn.
            const int y[] = {0, 212, 94, 330, 271};
            if (view == u"untouched") {
                QCOMPARE(box().image(), before);
            } else if (view == u"axes") {
                QCOMPARE(pixel(box(), 24, 200), clBlack);
                for (int k = 1; k <= 4; ++k)
                    verifyNoMarker(box(), kStepX[2], y[k]);
            } else {
                // The view 3+1 asks for a black marker at row 330 and a white one at row 212. A
                // view with a single number stands for one curve.
                const QStringList numbers = view.split(u'+');
                verifyMarker(box(), kStepX[2], y[numbers[0].toInt()], clBlack);
                if (numbers.size() > 1)
                    verifyMarker(box(), kStepX[2], y[numbers[1].toInt()], clWhite);
                else
                    verifyNoMarker(box(), W - 30, 20); // no legend for one curve
            }
        }
        // The state's own panel must survive the repaint. gbMenu8 is let through here because its
        // visibility is compared with the row's value two lines below.
        QVERIFY(!inUse->isHidden() || inUse == f().gbMenu8);
        QCOMPARE(!f().gbMenu7->isHidden(), menu7 || inUse == f().gbMenu7);
        QCOMPARE(!f().gbMenu8->isHidden(), menu8);
        QCOMPARE(f().state.SubjectNo, before_state.SubjectNo);
        QVERIFY(f().state.ResultMatrix == before_state.ResultMatrix);
        QCOMPARE(f().state.CompareFirst, before_state.CompareFirst);
        QCOMPARE(f().state.CompareSecond, before_state.CompareSecond);
    }
};

// Builds a main() that creates the application object before the test object, as widgets require.
// The moc include has to follow the class, because Q_OBJECT is used in a .cpp file here.
QTEST_MAIN(TestResultsGraph)
#include "tst_graph.moc"
