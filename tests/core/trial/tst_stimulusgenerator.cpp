// The generator, the windows and the stimuli without a window: the program's
// own pseudo-random sequence from its start and what each draw becomes.

#include "TestTexts.h"
#include "params/ParameterTables.h"
#include "trial/StimulusGenerator.h"

#include <QTest>

#include <set>

using namespace TestTexts;

namespace {
// The data rows name a symbol set by its text, and the lookup goes through the program's own
// table. value() relies on that text being in the table.
SymbolSetKind symbolSetOf(const QString& text) {
    return ChoiceByText(SymbolSetTable(), text).value();
}
LayoutKind layoutOf(const QString& text) {
    return ChoiceByText(LayoutTable(), text).value();
}
} // namespace

// Qt Test runs the private slots in declaration order and calls a slot's _data() function first to
// fill its rows. Each test keeps its generator state in a local variable, so no draw made in one
// test shifts the sequence seen by another.
class TestStimulusGenerator : public QObject {
    Q_OBJECT
private slots:
    void generatorStatesFromProgramStart() {
        // Each value is the one before times 134775813 plus 1, kept to 32 bits: 0 gives 1, 1 gives
        // 134775814, and the next product already overflows and wraps.
        const std::uint32_t expected[] = {1u,         134775814u,  3698175007u,
                                          870078620u, 1172187917u, 2884733762u};
        std::uint32_t state = 0;
        for (const std::uint32_t next : expected) {
            // The 10 affects the returned number, which is dropped here; the step of the state
            // does not depend on it.
            NextRandom(state, 10);
            QCOMPARE(state, next);
        }
    }

    void generatorScalesTheNewState_data() {
        QTest::addColumn<std::uint32_t>("before");
        QTest::addColumn<std::uint16_t>("n");
        QTest::addColumn<std::uint32_t>("result");
        // Results taken from the state after the step, scaled to 0..n-1.
        QTest::newRow("n 0 is 0") << 2u << std::uint16_t(0) << 0u;
        QTest::newRow("n 1 is 0") << 2u << std::uint16_t(1) << 0u;
        // 134775814 steps to 3698175007, about 0.861 of 2^32. Times 10 that is 8.61, cut to 8;
        // times 65535 it is 56428.8, cut to 56428. Scaling the state before the step would give 0
        // for n = 10.
        QTest::newRow("third state, 10") << 134775814u << std::uint16_t(10) << 8u;
        QTest::newRow("third state, 65535") << 134775814u << std::uint16_t(65535) << 56428u;
        // this state steps onto 2^32 - 1, which scales to n - 1 and no further
        QTest::newRow("top state, 65535") << 0x4d60ae66u << std::uint16_t(65535) << 65534u;
    }
    void generatorScalesTheNewState() {
        QFETCH(std::uint32_t, before);
        QFETCH(std::uint16_t, n);
        QFETCH(std::uint32_t, result);
        std::uint32_t state = before;
        QCOMPARE(NextRandom(state, n), result);
        // The state has to move on even for n 0 and n 1, where the result is 0 anyway. The
        // unsigned product wraps at 2^32, as the sequence requires.
        QCOMPARE(state, before * 134775813u + 1u);
    }

    // The shared helper has to create the columns box (int) and rect (TRect), since the test
    // fetches them by those names and types.
    void windowsAtDesignSize_data() { addDesignWindowRows(); }
    void windowsAtDesignSize() {
        QFETCH(int, box);
        QFETCH(TRect, rect);
        QCOMPARE(WindowRect(box, 345, 377), rect);
    }

    // A tie goes to the even neighbour, so one rectangle shows both directions: 259.5 rises to
    // 260, while 3 * 350 / 4 = 262.5 falls to 262. Rounding ties upwards would give 87 and 263
    // instead.
    void halvesAndQuartersRoundToEven() {
        // 346 / 4 = 86.5 -> 86, 3 * 346 / 4 = 259.5 -> 260, 350 / 4 = 87.5 -> 88
        QCOMPARE(WindowRect(3, 346, 350), (TRect{86, 88, 260, 262}));
        // 347 / 2 = 173.5 -> 174
        QCOMPARE(WindowRect(1, 347, 10), (TRect{0, 0, 174, 5}));
    }

    void threeTimesWidthIsA16BitProduct() {
        // 3 * 11000 = 33000 wraps to -32536 in 16 bits; a quarter of it is -8134.
        QCOMPARE(WindowRect(3, 11000, 400).Right, std::int16_t(-8134));
        QCOMPARE(WindowRect(3, 400, 11000).Bottom, std::int16_t(-8134));
        // 30000 still fits in 16 bits, so the quarter stays 7500. The last size whose triple does
        // not wrap is 10922, with 32766.
        QCOMPARE(WindowRect(3, 10000, 400).Right, std::int16_t(7500));
    }

    // The checked boxes in their order; the entries above the count keep what
    // they held.
    void windowsOfTheCheckedBoxes() {
        // Entries count from 1, hence the extra element. The same array goes through the three
        // calls on purpose: what a later call leaves alone is still there to be compared.
        std::array<TRect, kMaxWindows + 1> rects{};
        QCOMPARE(BuildWindowRects({true, true, true, true, true}, 345, 377, rects),
                 std::int16_t(5));
        QCOMPARE(rects[1], (TRect{0, 0, 172, 188}));
        QCOMPARE(rects[2], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[3], (TRect{86, 94, 259, 283}));
        QCOMPARE(rects[4], (TRect{0, 188, 172, 377}));
        QCOMPARE(rects[5], (TRect{172, 188, 345, 377}));

        // Boxes 2 and 5 move up into entries 1 and 2, so an entry number is not a box number.
        // Entry 3 still holds the centre window from the first call.
        QCOMPARE(BuildWindowRects({false, true, false, false, true}, 345, 377, rects),
                 std::int16_t(2));
        QCOMPARE(rects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[2], (TRect{172, 188, 345, 377}));
        QCOMPARE(rects[3], (TRect{86, 94, 259, 283}));

        QCOMPARE(BuildWindowRects({false, false, false, false, false}, 345, 377, rects),
                 std::int16_t(0));
        // With no box checked the count is 0 and entry 1 keeps box 2's rectangle from the second
        // call, so callers have to go by the count and not by the contents.
        QCOMPARE(rects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[0], TRect{});
    }

    void firstStimulusOfEachSymbolSet_data() { addFirstStimulusRows(); }
    void firstStimulusOfEachSymbolSet() {
        QFETCH(QString, symbolSet);
        QFETCH(QByteArray, stimulus);
        std::uint32_t state = 0;
        // The count of 0 does no harm, because a matrix has four symbols whatever the count says.
        const ShortString<9> got =
            GenerateStimulus(state, LayoutKind::Matrix, 0, symbolSetOf(symbolSet));
        QCOMPARE(QByteArray::fromStdString(got.str()), stimulus);
    }

    void lengthFollowsTheLayout_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::newRow("matrix ignores the count") << kMatrix << 7 << 4;
        QTest::newRow("cross ignores the count") << kCross << 7 << 5;
        QTest::newRow("row of 1") << kRow << 1 << 1;
        QTest::newRow("column of 9") << kColumn << 9 << 9;
        QTest::newRow("ten stops at capacity") << kRow << 10 << 9;
        QTest::newRow("largest count stops at capacity") << kRow << 2147483647 << 9;
        QTest::newRow("zero is empty") << kRow << 0 << 0;
        QTest::newRow("negative is empty") << kColumn << -5 << 0;
        // Written as a subtraction because 2147483648 does not fit in an int, so the plain
        // negative literal would have a wider type.
        QTest::newRow("smallest is empty") << kColumn << int(-2147483647 - 1) << 0;
    }
    void lengthFollowsTheLayout() {
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(int, length);
        std::uint32_t state = 0;
        const ShortString<9> stimulus =
            GenerateStimulus(state, layoutOf(layout), count, SymbolSetKind::Digits);
        QCOMPARE(int(stimulus.length()), length);
        // one draw per symbol, none for the placeholders beyond the capacity
        std::uint32_t replay = 0;
        // The replay makes its own draws from the same start. Stimulus positions count from 1, so
        // draw i belongs to position i + 1.
        for (int i = 0; i < length; ++i) {
            QCOMPARE(stimulus[i + 1], char('0' + NextRandom(replay, 10)));
        }
        // Equal states prove the number of draws as well as their values: a tenth draw for the
        // count of 10, or a single one for an empty stimulus, would leave the two apart.
        QCOMPARE(state, replay);
    }

    void mixedSetRedrawsTheSignsBetweenNineAndA() {
        // The stimuli must be the raw draws of 0..42 with the codes 58..64 left
        // out, every rejected draw still consuming a step.
        std::uint32_t state = 0;
        std::uint32_t raw = 0;
        int rejected = 0;
        for (int trial = 0; trial < 200; ++trial) {
            const ShortString<9> stimulus =
                GenerateStimulus(state, LayoutKind::Column, 9, SymbolSetKind::DigitsAndLetters);
            QCOMPARE(int(stimulus.length()), 9);
            for (std::size_t pos = 1; pos <= 9; ++pos) {
                // 43 values from 48 on are the codes 48 to 90, '0' to 'Z'. Leaving out the seven
                // codes 58 to 64 keeps 36, which is 10 digits and 26 letters.
                std::uint32_t code = NextRandom(raw, 43) + 48;
                while (code >= 58 && code <= 64) {
                    ++rejected;
                    code = NextRandom(raw, 43) + 48;
                }
                QCOMPARE(int(static_cast<unsigned char>(stimulus[pos])), int(code));
            }
            QCOMPARE(state, raw);
        }
        // Without a single rejected draw the comparison above would say nothing about redrawing.
        QVERIFY(rejected > 0);
    }

    void symbolSetsCoverExactlyTheirCodes_data() {
        QTest::addColumn<QString>("symbolSet");
        QTest::addColumn<QString>("codes");
        QString digits, letters, all;
        for (char c = '0'; c <= '9'; ++c)
            digits += QLatin1Char(c);
        for (char c = 'A'; c <= 'Z'; ++c)
            letters += QLatin1Char(c);
        for (int c = 33; c <= 98; ++c)
            all += QLatin1Char(char(c));
        QTest::newRow("digits") << kDigits << digits;
        QTest::newRow("letters") << kLetters << letters;
        QTest::newRow("digits and letters") << kMixed << digits + letters;
        QTest::newRow("all symbols, 33 to 98") << kAll << all;
    }
    void symbolSetsCoverExactlyTheirCodes() {
        QFETCH(QString, symbolSet);
        QFETCH(QString, codes);
        std::uint32_t state = 0;
        std::set<char> seen;
        // 1000 crosses of five symbols are 5000 draws, about 75 for each of the 66 codes in the
        // largest set. The start state is fixed, so the outcome is the same on each run and cannot
        // fail by chance.
        for (int trial = 0; trial < 1000; ++trial) {
            const ShortString<9> stimulus =
                GenerateStimulus(state, LayoutKind::Cross, 0, symbolSetOf(symbolSet));
            for (char c : stimulus.view())
                seen.insert(c);
        }
        QString seenText;
        for (char c : seen)
            seenText += QLatin1Char(c);
        // The set iterates in ascending code order, the order in which the expected strings are
        // built, so one comparison catches both a missing symbol and a stray one.
        QCOMPARE(seenText, codes);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestStimulusGenerator)
#include "tst_stimulusgenerator.moc"
