// The generator, the windows and the stimuli without a window: the program's
// own pseudo-random sequence from its start and what each draw becomes.

#include "TestTexts.h"
#include "params/ParameterTables.h"
#include "trial/StimulusGenerator.h"

#include <QTest>

#include <set>

using namespace TestTexts;

namespace {
SymbolSetKind symbolSetOf(const QString& text) {
    return ChoiceByText(SymbolSetTable(), text).value();
}
LayoutKind layoutOf(const QString& text) {
    return ChoiceByText(LayoutTable(), text).value();
}
} // namespace

class TestStimulusGenerator : public QObject {
    Q_OBJECT
private slots:
    void generatorStatesFromProgramStart() {
        const std::uint32_t expected[] = {1u,         134775814u,  3698175007u,
                                          870078620u, 1172187917u, 2884733762u};
        std::uint32_t state = 0;
        for (const std::uint32_t next : expected) {
            NextRandom(state, 10);
            QCOMPARE(state, next);
        }
    }

    void generatorScalesTheNewState_data() {
        QTest::addColumn<std::uint32_t>("before");
        QTest::addColumn<std::uint16_t>("n");
        QTest::addColumn<std::uint32_t>("after");
        QTest::addColumn<std::uint32_t>("result");
        // Results taken from the state after the step, scaled to 0..n-1.
        QTest::newRow("n 0 is 0") << 2u << std::uint16_t(0) << 269551627u << 0u;
        QTest::newRow("n 1 is 0") << 2u << std::uint16_t(1) << 269551627u << 0u;
        QTest::newRow("third state, 10") << 134775814u << std::uint16_t(10) << 3698175007u << 8u;
        QTest::newRow("third state, 65535")
            << 134775814u << std::uint16_t(65535) << 3698175007u << 56428u;
        // this state steps onto 2^32 - 1, which scales to n - 1 and no further
        QTest::newRow("top state, 65535")
            << 1298181734u << std::uint16_t(65535) << 4294967295u << 65534u;
    }
    void generatorScalesTheNewState() {
        QFETCH(std::uint32_t, before);
        QFETCH(std::uint16_t, n);
        QFETCH(std::uint32_t, after);
        QFETCH(std::uint32_t, result);
        std::uint32_t state = before;
        QCOMPARE(NextRandom(state, n), result);
        QCOMPARE(state, after);
    }

    void windowsAtDesignSize_data() { addDesignWindowRows(); }
    void windowsAtDesignSize() {
        QFETCH(int, box);
        QFETCH(TRect, rect);
        QCOMPARE(WindowRect(box, 345, 377), rect);
    }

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
        QCOMPARE(WindowRect(3, 10000, 400).Right, std::int16_t(7500));
    }

    // The checked boxes in their order; the entries above the count keep what
    // they held.
    void windowsOfTheCheckedBoxes() {
        std::array<TRect, kMaxWindows + 1> rects{};
        QCOMPARE(BuildWindowRects({true, true, true, true, true}, 345, 377, rects),
                 std::int16_t(5));
        QCOMPARE(rects[1], (TRect{0, 0, 172, 188}));
        QCOMPARE(rects[2], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[3], (TRect{86, 94, 259, 283}));
        QCOMPARE(rects[4], (TRect{0, 188, 172, 377}));
        QCOMPARE(rects[5], (TRect{172, 188, 345, 377}));

        QCOMPARE(BuildWindowRects({false, true, false, false, true}, 345, 377, rects),
                 std::int16_t(2));
        QCOMPARE(rects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[2], (TRect{172, 188, 345, 377}));
        QCOMPARE(rects[3], (TRect{86, 94, 259, 283}));

        QCOMPARE(BuildWindowRects({false, false, false, false, false}, 345, 377, rects),
                 std::int16_t(0));
        QCOMPARE(rects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(rects[0], TRect{});
    }

    void firstStimulusOfEachSymbolSet_data() { addFirstStimulusRows(); }
    void firstStimulusOfEachSymbolSet() {
        QFETCH(QString, symbolSet);
        QFETCH(QByteArray, stimulus);
        std::uint32_t state = 0;
        const ShortString<9> got =
            GenerateStimulus(state, LayoutKind::Matrix, 0, symbolSetOf(symbolSet));
        QCOMPARE(QByteArray::fromStdString(got.str()), stimulus);
    }

    // Trials as the program runs them: a stimulus, then one draw for the window.
    void trialsFromProgramStart() {
        const QByteArray expected[] = {"0082", "6313", "0408", "2937", "6873"};
        std::uint32_t state = 0;
        for (const QByteArray& stimulus : expected) {
            const ShortString<9> got =
                GenerateStimulus(state, LayoutKind::Matrix, 0, SymbolSetKind::Digits);
            QCOMPARE(QByteArray::fromStdString(got.str()), stimulus);
            QCOMPARE(NextRandom(state, 1), 0u);
        }
        QCOMPARE(state, 698472713u);
    }

    // Three stimuli in a row from program start, for every symbol set and
    // layout, and the state they leave: one step per symbol drawn, more where
    // a draw of the mixed set is thrown away.
    void sequencesFromProgramStart_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("symbolSet");
        QTest::addColumn<QByteArrayList>("stimuli");
        QTest::addColumn<std::uint32_t>("state");
        const int none = 0;
        const int three = 3;
        const int nine = 9;
        // 12, 15, 9 and 27 steps without a rejected draw
        constexpr std::uint32_t k12 = 2039224980u, k15 = 256513635u, k9 = 1598751577u,
                                k27 = 2001542631u;

        QTest::newRow("matrix, digits")
            << kMatrix << none << kDigits << QByteArrayList{"0082", "2631", "3404"} << k12;
        QTest::newRow("matrix, letters")
            << kMatrix << none << kLetters << QByteArrayList{"AAWF", "HRIE", "JLCM"} << k12;
        // three draws thrown away: 15 steps for 12 symbols
        QTest::newRow("matrix, digits and letters")
            << kMatrix << none << kMixed << QByteArrayList{"01U8", "L6B3", "D3T2"} << k15;
        QTest::newRow("matrix, all symbols")
            << kMatrix << none << kAll << QByteArrayList{"!#Y.", "3M6+", "9=&@"} << k12;

        QTest::newRow("cross, digits")
            << kCross << none << kDigits << QByteArrayList{"00822", "63134", "04080"} << k15;
        QTest::newRow("cross, letters")
            << kCross << none << kLetters << QByteArrayList{"AAWFH", "RIEJL", "CMBVB"} << k15;
        QTest::newRow("cross, digits and letters")
            << kCross << none << kMixed << QByteArrayList{"01U8L", "6B3D3", "T2WQN"} << 2996491197u;
        QTest::newRow("cross, all symbols")
            << kCross << none << kAll << QByteArrayList{"!#Y.3", "M6+9=", "&@%X$"} << k15;

        QTest::newRow("row of 3, digits")
            << kRow << three << kDigits << QByteArrayList{"008", "226", "313"} << k9;
        QTest::newRow("row of 3, letters")
            << kRow << three << kLetters << QByteArrayList{"AAW", "FHR", "IEJ"} << k9;
        QTest::newRow("row of 3, digits and letters")
            << kRow << three << kMixed << QByteArrayList{"01U", "8L6", "B3D"} << k12;
        QTest::newRow("row of 3, all symbols")
            << kRow << three << kAll << QByteArrayList{"!#Y", ".3M", "6+9"} << k9;

        QTest::newRow("column of 9, digits")
            << kColumn << nine << kDigits << QByteArrayList{"008226313", "404080293", "736873134"}
            << k27;
        QTest::newRow("column of 9, letters")
            << kColumn << nine << kLetters << QByteArrayList{"AAWFHRIEJ", "LCMBVBHXJ", "UISVSHEIM"}
            << k27;
        // eleven draws thrown away
        QTest::newRow("column of 9, digits and letters")
            << kColumn << nine << kMixed << QByteArrayList{"01U8L6B3D", "3T2WQNTN6", "DSD6UQYEV"}
            << 3813656098u;
        QTest::newRow("column of 9, all symbols")
            << kColumn << nine << kAll << QByteArrayList{"!#Y.3M6+9", "=&@%X$4]9", "T6OXP5+6?"}
            << k27;

        QTest::newRow("row of 10 stops at capacity")
            << kRow << 10 << kDigits << QByteArrayList{"008226313", "404080293", "736873134"}
            << k27;
    }
    void sequencesFromProgramStart() {
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(QString, symbolSet);
        QFETCH(QByteArrayList, stimuli);
        QFETCH(std::uint32_t, state);
        std::uint32_t running = 0;
        QByteArrayList got;
        for (qsizetype i = 0; i < stimuli.size(); ++i)
            got << QByteArray::fromStdString(
                GenerateStimulus(running, layoutOf(layout), count, symbolSetOf(symbolSet)).str());
        QCOMPARE(got, stimuli);
        QCOMPARE(running, state);
    }

    // The length the layout gives, and the steps it takes: one per symbol,
    // none for placeholders beyond the capacity or for an empty stimulus.
    void lengthFollowsTheLayout_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("stimulus");
        QTest::addColumn<std::uint32_t>("state");
        QTest::newRow("matrix ignores the count")
            << kMatrix << 7 << QByteArray("0082") << 870078620u;
        QTest::newRow("cross ignores the count")
            << kCross << 7 << QByteArray("00822") << 1172187917u;
        QTest::newRow("row of 1") << kRow << 1 << QByteArray("0") << 1u;
        QTest::newRow("column of 9") << kColumn << 9 << QByteArray("008226313") << 1598751577u;
        QTest::newRow("column of 3") << kColumn << 3 << QByteArray("008") << 3698175007u;
        QTest::newRow("ten stops at capacity")
            << kRow << 10 << QByteArray("008226313") << 1598751577u;
        QTest::newRow("largest count stops at capacity")
            << kRow << 2147483647 << QByteArray("008226313") << 1598751577u;
        QTest::newRow("zero is empty") << kRow << 0 << QByteArray() << 0u;
        QTest::newRow("negative is empty") << kColumn << -5 << QByteArray() << 0u;
        QTest::newRow("smallest is empty") << kColumn << int(-2147483647 - 1) << QByteArray() << 0u;
    }
    void lengthFollowsTheLayout() {
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(QByteArray, stimulus);
        QFETCH(std::uint32_t, state);
        std::uint32_t running = 0;
        const ShortString<9> got =
            GenerateStimulus(running, layoutOf(layout), count, SymbolSetKind::Digits);
        QCOMPARE(QByteArray::fromStdString(got.str()), stimulus);
        QCOMPARE(running, state);
    }

    // One symbol of the mixed set from states whose next draws are known: the
    // codes 58..64 are drawn again, each rejected draw taking a step; 57 and 65
    // are the last and first kept.
    void mixedSetRedrawsTheSignsBetweenNineAndA_data() {
        QTest::addColumn<std::uint32_t>("before");
        QTest::addColumn<QByteArray>("stimulus");
        QTest::addColumn<std::uint32_t>("after");
        QTest::newRow("9 is kept") << 2890333993u << QByteArray("9") << 977018830u;
        QTest::newRow("A is kept") << 3107801150u << QByteArray("A") << 1768055095u;
        QTest::newRow("colon drawn again") << 2001542631u << QByteArray("S") << 3546253205u;
        QTest::newRow("semicolon drawn again") << 870078620u << QByteArray("L") << 2884733762u;
        QTest::newRow("at sign drawn again") << 694906232u << QByteArray("B") << 1828254910u;
        QTest::newRow("colon, then question mark, drawn again")
            << 2449659655u << QByteArray("S") << 3595263626u;
    }
    void mixedSetRedrawsTheSignsBetweenNineAndA() {
        QFETCH(std::uint32_t, before);
        QFETCH(QByteArray, stimulus);
        QFETCH(std::uint32_t, after);
        std::uint32_t state = before;
        const ShortString<9> got =
            GenerateStimulus(state, LayoutKind::Row, 1, SymbolSetKind::DigitsAndLetters);
        QCOMPARE(QByteArray::fromStdString(got.str()), stimulus);
        QCOMPARE(state, after);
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
        for (int trial = 0; trial < 1000; ++trial) {
            const ShortString<9> stimulus =
                GenerateStimulus(state, LayoutKind::Cross, 0, symbolSetOf(symbolSet));
            for (char c : stimulus.view())
                seen.insert(c);
        }
        QString seenText;
        for (char c : seen)
            seenText += QLatin1Char(c);
        QCOMPARE(seenText, codes);
    }
};

QTEST_GUILESS_MAIN(TestStimulusGenerator)
#include "tst_stimulusgenerator.moc"
