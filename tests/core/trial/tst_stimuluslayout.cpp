// Where the lines of a stimulus go in its window, with metrics chosen for
// the worked examples: no font, no window.

#include "TestTexts.h"
#include "params/ParameterTables.h"
#include "trial/StimulusLayout.h"

#include <QTest>

using namespace TestTexts;

namespace {

using Lines = QList<StimulusLine>;

} // namespace

class TestStimulusLayout : public QObject {
    Q_OBJECT
private slots:
    // The placement rule alone, with metrics chosen to match the worked examples:
    // every symbol charWidth pixels wide, every line lineHeight pixels high.
    void placementRule_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("stimulus");
        QTest::addColumn<TRect>("window");
        QTest::addColumn<int>("charWidth");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<Lines>("lines");

        QTest::newRow("matrix, halves to even") << kMatrix << "0082" << kCentre << 15 << 20
                                                << Lines{{"00", 157, 168}, {"82", 157, 188}};
        QTest::newRow("matrix, 73.5 up to 74") << kMatrix << "1234" << kCentre << 15 << 21
                                               << Lines{{"12", 157, 168}, {"34", 157, 188}};
        QTest::newRow("matrix, 75.5 up to 76") << kMatrix << "1234" << kCentre << 15 << 19
                                               << Lines{{"12", 157, 170}, {"34", 157, 188}};
        QTest::newRow("matrix, whole middle")
            << kMatrix << "1234" << kUpperLeft << 15 << 20 << Lines{{"12", 71, 74}, {"34", 71, 94}};
        // The three lines are centred as a block: the middle one starts at 94.5 - 10 = 84.5,
        // rounded to 84, which is y = 94 + 84 = 178.
        QTest::newRow("cross") << kCross << "12345" << kCentre << 15 << 20
                               << Lines{{"1", 165, 158}, {"234", 150, 178}, {"5", 165, 198}};
        QTest::newRow("column of three")
            << kColumn << "ABC" << kCentre << 15 << 20
            << Lines{{"A", 165, 158}, {"B", 165, 178}, {"C", 165, 198}};
        QTest::newRow("column of one")
            << kColumn << "7" << kCentre << 15 << 20 << Lines{{"7", 165, 178}};
        // The tops are rounded one by one and not stepped from the first: 44.5, 69.5, 94.5 and
        // 119.5 become 44, 70, 94 and 120. The gaps are therefore 26, 24 and 26 although a line is
        // 25 high.
        QTest::newRow("column of four")
            << kColumn << "WXYZ" << kLowerRight << 10 << 25
            << Lines{{"W", 253, 232}, {"X", 253, 258}, {"Y", 253, 282}, {"Z", 253, 308}};
        QTest::newRow("row") << kRow << "ABC" << kCentre << 10 << 20 << Lines{{"ABC", 157, 178}};
        QTest::newRow("row wider than the window, truncating division")
            << kRow << "ABCDEFGH" << kCentre << 25 << 20 << Lines{{"ABCDEFGH", 73, 178}};
        QTest::newRow("row, odd height")
            << kRow << "AB" << kCentre << 15 << 21 << Lines{{"AB", 157, 178}};
    }
    void placementRule() {
        QFETCH(QString, layout);
        QFETCH(QString, stimulus);
        QFETCH(TRect, window);
        QFETCH(int, charWidth);
        QFETCH(int, lineHeight);
        QFETCH(Lines, lines);
        const std::string symbols = stimulus.toStdString();
        // The two callbacks stand in for font metrics, so the expected positions follow from the
        // row's numbers and not from installed fonts.
        const auto placed = LayoutStimulus(
            ChoiceByText(LayoutTable(), layout).value(), symbols, window,
            [&](const QString& t) { return charWidth * int(t.size()); },
            [&](const QString&) { return lineHeight; });
        // Copied into the column's list type so that count, order, texts and positions are
        // compared together.
        QCOMPARE(Lines(placed.begin(), placed.end()), lines);
    }

    void lineXTruncatesTowardZero_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::newRow("30 wide") << 30 << 157;
        // Rounding down would give -14 and x = 72, so a line wider than its window tells the two
        // kinds of division apart.
        QTest::newRow("200 wide") << 200 << 73; // -27 div 2 = -13
        QTest::newRow("201 wide") << 201 << 72; // -28 div 2 = -14
        QTest::newRow("as wide") << 173 << 86;
        // The widths 172, 173 and 174 share x = 86, because a remainder of one pixel on either
        // side is cut to 0.
        QTest::newRow("one wider") << 174 << 86; // -1 div 2 = 0
        QTest::newRow("one narrower") << 172 << 86;
    }
    void lineXTruncatesTowardZero() {
        QFETCH(int, width);
        QFETCH(int, x);
        QCOMPARE(StimulusLineX(kCentre, width), x);
    }
};

QTEST_GUILESS_MAIN(TestStimulusLayout)
#include "tst_stimuluslayout.moc"
