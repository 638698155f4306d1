// The parameter panel read and tested without a window: which message the
// first failing test gives, and the value a series keeps.

#include "TestTexts.h"
#include "params/ParameterReader.h"
#include "params/ParameterTables.h"

#include <QTest>

#include <vector>

namespace {

// Binds a reference, so the texts stay in TestTexts. The list is read by position: the message of
// test k sits at index k - 1, so its order must follow the order in which the reader makes its
// tests.
const QStringList& kMessages = TestTexts::kParameterMessages;

// The panel as the form starts, on the design-size work area.
ParameterInputs defaults() {
    ParameterInputs in;
    // The initializer goes by position, in the order of boxes cbPaEx1 to cbPaEx8, so the texts
    // must not be swapped. The form is not set here; valueOfTheDefaults expects Individual to come
    // out all the same.
    in.texts = {QStringLiteral("3"), QStringLiteral("55"),    QStringLiteral("990"),
                QStringLiteral("5"), QStringLiteral("Цифры"), QStringLiteral("Матрица"),
                QStringLiteral("1"), QStringLiteral("0,9545")};
    in.backgroundColour = 0xFFFFFFFF;
    in.windowColour = 0xFF000000;
    in.symbolColour = 0xFFFFFFFF;
    in.windows = {false, false, true, false, false};
    // The limits worked out in the fit rows of firstFailingTest_data rest on this 345 x 377 area;
    // another size here would shift them.
    in.workWidth = 345;
    in.workHeight = 377;
    return in;
}

// Edits "box=text" for the eight boxes (cbPaEx1..8), "window=RRGGBB",
// "symbol=RRGGBB", "background=RRGGBB", "windows=" and five 0/1, "area=WxH".
ParameterInputs edited(const QStringList& edits) {
    // Edits are applied in list order, so a later edit of the same box wins.
    // onlyTheFirstFailureSpeaks relies on this.
    ParameterInputs in = defaults();
    for (const QString& edit : edits) {
        // Splits at the first '=' and trims nothing, so "cbPaEx1= 3" puts " 3" into the box and
        // "cbPaEx1=" empties it.
        const qsizetype at = edit.indexOf(u'=');
        const QString key = edit.left(at);
        const QString value = edit.mid(at + 1);
        // Forces alpha to FF, as in defaults(), so that an edited colour can equal a default one:
        // "FFFFFF" becomes 0xFFFFFFFF, the default symbol colour.
        const auto colour = [&] { return 0xFF000000u | value.toUInt(nullptr, 16); };
        // Pointers into the local copy, in box order, so a write through one changes the text that
        // is returned. "cbPaEx6" gives index 5, the layout.
        QString* const texts[] = {&in.texts.symbolSize,  &in.texts.minExposure,
                                  &in.texts.maxExposure, &in.texts.trialsPerStep,
                                  &in.texts.symbolSet,   &in.texts.layout,
                                  &in.texts.symbolCount, &in.texts.confidence};
        if (key.startsWith(u"cbPaEx"))
            *texts[key.mid(6).toInt() - 1] = value;
        else if (key == u"window")
            in.windowColour = colour();
        else if (key == u"symbol")
            in.symbolColour = colour();
        else if (key == u"background")
            in.backgroundColour = colour();
        else if (key == u"windows")
            for (int i = 0; i < 5; ++i)
                in.windows[std::size_t(i)] = value[i] == u'1';
        else if (key == u"area") {
            in.workWidth = value.section(u'x', 0, 0).toInt();
            in.workHeight = value.section(u'x', 1, 1).toInt();
        } else
            qFatal("unknown edit %s", qPrintable(edit));
    }
    return in;
}

// A symbol of a fixed extent, whatever the size; remembers the sizes asked.
struct FixedSymbol {
    SymbolExtent extent;
    std::vector<std::int32_t> asked;
    SymbolMeasure measure() {
        // The callable keeps a pointer to this object, so the FixedSymbol must outlive the reading
        // that calls it. Each call adds one size to asked; an empty list afterwards proves that
        // nothing was measured.
        return [this](std::int32_t size) {
            asked.push_back(size);
            return extent;
        };
    }
};

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and QFETCH takes the columns
// by name. Apart from the check of the tables, the slots send panel texts through ReadParameters,
// with a FixedSymbol in place of a real font, and compare the refusal, the value or the sizes
// asked.
class TestParameterReader : public QObject {
    Q_OBJECT
private slots:
    // Each row: edits of the defaults, the extent of "#", and the message of
    // the first test that fails (none: accepted).
    void firstFailingTest_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("symbolWidth");
        QTest::addColumn<int>("symbolHeight");
        QTest::addColumn<int>("failing"); // 1..12, 0 when accepted
        // The extent comes last and has a default because it matters only to rows that reach the
        // fit of a row or column. The values must be streamed in the order in which the columns
        // were added.
        const auto row = [](const char* name, const QStringList& edits, int failing, int width = 13,
                            int height = 17) {
            QTest::newRow(name) << edits << width << height << failing;
        };
        row("defaults", {}, 0);
        row("size 8", {"cbPaEx1=8"}, 0);
        row("size 9", {"cbPaEx1=9"}, 1);
        row("size 0", {"cbPaEx1=0"}, 1);
        // The size has to match a listed text exactly: " 3" and "03" are refused here, although
        // the exposure box takes " 55" and "055".
        row("size with a leading blank", {"cbPaEx1= 3"}, 1);
        row("size with a trailing blank", {"cbPaEx1=3 "}, 1);
        row("size 03", {"cbPaEx1=03"}, 1);
        row("size empty", {"cbPaEx1="}, 1);
        row("shortest abc", {"cbPaEx2=abc"}, 2);
        row("shortest 56", {"cbPaEx2=56"}, 2);
        row("shortest 0", {"cbPaEx2=0"}, 2);
        // 1045 is 19 x 55, one step past the last listed exposure of 990, so being a multiple of
        // 55 is not enough.
        row("shortest 1045", {"cbPaEx2=1045", "cbPaEx3=1045"}, 2);
        // 65591 is 65536 + 55. Cutting the number to 16 bits before the lookup would turn it into
        // a valid 55.
        row("shortest 65591, low 16 bits 55", {"cbPaEx2=65591"}, 2);
        row("shortest with a leading blank", {"cbPaEx2= 55"}, 0);
        row("shortest 055", {"cbPaEx2=055"}, 0);
        // Exposures are converted to a number before the lookup, so other spellings of a listed
        // value pass: $37 is 3 x 16 + 7 = 55.
        row("shortest in hex, $37", {"cbPaEx2=$37"}, 0);
        row("shortest with a trailing blank", {"cbPaEx2=55 "}, 2);
        row("longest empty", {"cbPaEx3="}, 3);
        // The text converts to a number, but a negative one is not in the list.
        row("longest -990", {"cbPaEx3=-990"}, 3);
        // Equal limits are allowed; test 4 refuses only a shortest exposure above the longest.
        row("both 550", {"cbPaEx2=550", "cbPaEx3=550"}, 0);
        row("990 then 55", {"cbPaEx2=990", "cbPaEx3=55"}, 4);
        // Shows that the limits are compared as numbers. As texts, "110" sorts before "55" and the
        // pair would pass.
        row("110 then 55", {"cbPaEx2=110", "cbPaEx3=55"}, 4);
        row("trials 10", {"cbPaEx4=10"}, 0);
        row("trials 20", {"cbPaEx4=20"}, 0);
        row("trials 2", {"cbPaEx4=2"}, 0);
        // The list runs from 2 to 10 and then jumps to 20, so 11 and 19 probe both ends of the
        // gap, and 1 lies just below the list.
        row("trials 11", {"cbPaEx4=11"}, 5);
        row("trials 1", {"cbPaEx4=1"}, 5);
        row("trials 19", {"cbPaEx4=19"}, 5);
        row("set in lower case", {"cbPaEx5=цифры"}, 6);
        row("set 'Все символы'", {"cbPaEx5=Все символы"}, 0);
        row("set 'Циф. и бук.'", {"cbPaEx5=Циф. и бук."}, 0);
        row("set without its point", {"cbPaEx5=Циф. и бук"}, 6);
        row("layout in lower case", {"cbPaEx6=строка"}, 7);
        row("layout with a trailing blank", {"cbPaEx6=Крест "}, 7);
        // The count is tested for a matrix too, not just for the layouts whose fit depends on it.
        row("matrix, count 0 typed earlier", {"cbPaEx7=0"}, 8);
        row("cross, count 10", {"cbPaEx6=Крест", "cbPaEx7=10"}, 8);
        // The trailing blank is what fails: the conversion skips leading blanks but takes nothing
        // after the digits.
        row("row, count ' 3 '", {"cbPaEx6=Строка", "cbPaEx7= 3 "}, 8);
        row("row, count 9", {"cbPaEx6=Строка", "cbPaEx7=9"}, 0);
        // Confidence is matched as listed text with a decimal comma, so neither a point nor a
        // shortened number is accepted.
        row("confidence with a point", {"cbPaEx8=0.9545"}, 9);
        row("confidence 0,95", {"cbPaEx8=0,95"}, 9);
        row("confidence 0,9973", {"cbPaEx8=0,9973"}, 0);
        row("window and symbol the same", {"window=123456", "symbol=123456"}, 10);
        // Test 10 compares the window with the symbol only. Here the background equals the black
        // default window and still passes.
        row("background and window the same", {"background=000000"}, 0);
        row("background and symbol the same, window differs", {"window=FF0000"}, 0);
        row("no window", {"windows=00000"}, 11);
        row("only the lower right window", {"windows=00001"}, 0);
        // 345 / 2 / 9 = 19.17 -> 19
        row("row of 9, # 18 wide", {"cbPaEx6=Строка", "cbPaEx7=9"}, 0, 18, 999);
        // The symbol must be smaller than the limit, not equal to it: 18 passes and 19 fails. The
        // height of 999 in the row before shows that a row looks at the width alone.
        row("row of 9, # 19 wide", {"cbPaEx6=Строка", "cbPaEx7=9"}, 12, 19, 1);
        // 345 / 2 / 5 = 34.5 -> 34
        row("row of 5, # 33 wide", {"cbPaEx6=Строка", "cbPaEx7=5"}, 0, 33, 999);
        // Pins the rounding of the half: had 34.5 gone up to 35, a symbol 34 wide would still fit.
        row("row of 5, # 34 wide", {"cbPaEx6=Строка", "cbPaEx7=5"}, 12, 34, 1);
        // 377 / 2 / 1 = 188.5 -> 188
        row("column of 1, # 187 high", {"cbPaEx6=Столбец", "cbPaEx7=1"}, 0, 999, 187);
        // A column is judged by height alone, and the half goes down again: with a limit of 189, a
        // height of 188 would pass.
        row("column of 1, # 188 high", {"cbPaEx6=Столбец", "cbPaEx7=1"}, 12, 1, 188);
        // A matrix and a cross have no fit test, so even this extent is accepted.
        row("matrix, huge symbol", {"cbPaEx7=9"}, 0, 9999, 9999);
        row("cross, huge symbol", {"cbPaEx6=Крест", "cbPaEx7=9"}, 0, 9999, 9999);
        // Only the first failure speaks.
        row("bad size and bad set", {"cbPaEx1=x", "cbPaEx5=x"}, 1);
        row("shortest abc, longest empty", {"cbPaEx2=abc", "cbPaEx3="}, 2);
        row("990 then 55 and trials 1", {"cbPaEx2=990", "cbPaEx3=55", "cbPaEx4=1"}, 4);
        // 19 wide would also fail test 12, so the answer 11 shows that the windows are tested
        // before the fit.
        row("no window and a row that does not fit",
            {"windows=00000", "cbPaEx6=Строка", "cbPaEx7=9"}, 11, 19, 1);
        row("everything wrong",
            {"cbPaEx1=0", "cbPaEx2=1", "cbPaEx3=2", "cbPaEx4=0", "cbPaEx5=", "cbPaEx6=", "cbPaEx7=",
             "cbPaEx8=", "window=000001", "symbol=000001", "windows=00000"},
            1);
    }
    void firstFailingTest() {
        QFETCH(QStringList, edits);
        QFETCH(int, symbolWidth);
        QFETCH(int, symbolHeight);
        QFETCH(int, failing);
        FixedSymbol symbol{{symbolWidth, symbolHeight}, {}};
        const ParameterReading reading = ReadParameters(edited(edits), symbol.measure());
        // An accepted panel must leave the refusal empty. Together with the next check this keeps
        // the two results exclusive: either a message or a value.
        QCOMPARE(reading.refusal, failing ? kMessages[failing - 1] : QString());
        QCOMPARE(reading.params.has_value(), failing == 0);
    }

    // Row k of the order: the faults of tests k..12 at once, and only the
    // message of test k.
    void onlyTheFirstFailureSpeaks_data() {
        QTest::addColumn<int>("first");
        for (int k = 1; k <= 12; ++k)
            QTest::addRow("faults from test %d on", k) << k;
    }
    void onlyTheFirstFailureSpeaks() {
        QFETCH(int, first);
        // Entry k - 1 holds the edits that make test k fail. Several share boxes: tests 2, 3 and 4
        // use the exposures, and tests 7, 8 and 12 the layout and count.
        const QStringList faults[] = {
            {"cbPaEx1=9"},   {"cbPaEx2=56"},    {"cbPaEx3=abc"},   {"cbPaEx2=990", "cbPaEx3=55"},
            {"cbPaEx4=11"},  {"cbPaEx5=Цифра"}, {"cbPaEx6=Ряд"},   {"cbPaEx7=0"},
            {"cbPaEx8=0,5"}, {"window=FFFFFF"}, {"windows=00000"}, {"cbPaEx6=Строка", "cbPaEx7=9"},
        };
        // Later faults first, so that an earlier one overrides a shared box.
        QStringList edits;
        // For first = 3, fault 4 sets the longest exposure to 55 and fault 3 then replaces it with
        // abc, so test 3 fails. In ascending order 55 would stay and test 3 would pass.
        for (int k = 12; k >= first; --k)
            edits += faults[k - 1];
        // A width of 19 equals the limit for a row of nine, which is what makes the fault of test
        // 12 work.
        FixedSymbol symbol{{19, 1}, {}};
        const ParameterReading reading = ReadParameters(edited(edits), symbol.measure());
        QCOMPARE(reading.refusal, kMessages[first - 1]);
        QVERIFY(!reading.params);
        // The tests behind the first failure are not made: nothing is measured.
        QCOMPARE(symbol.asked.size(), first == 12 ? std::size_t(1) : std::size_t(0));
    }

    // The fit measures "#" in the symbol font of the size typed, and only for
    // a row or a column.
    void fitAsksForTheSymbolOfTheTypedSize_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<std::vector<std::int32_t>>("asked");
        // Size 8 differs from the default 3, so a measurement made with the wrong size would show.
        QTest::newRow("matrix") << QStringList{"cbPaEx1=8"} << std::vector<std::int32_t>{};
        QTest::newRow("cross") << QStringList{"cbPaEx1=8", "cbPaEx6=Крест"}
                               << std::vector<std::int32_t>{};
        QTest::newRow("row, size 8")
            << QStringList{"cbPaEx1=8", "cbPaEx6=Строка"} << std::vector<std::int32_t>{8};
        QTest::newRow("column, size 1")
            << QStringList{"cbPaEx1=1", "cbPaEx6=Столбец"} << std::vector<std::int32_t>{1};
        // The windows test fails before the fit is reached, so no size may be asked even though
        // the layout is a row.
        QTest::newRow("row refused earlier")
            << QStringList{"cbPaEx1=8", "cbPaEx6=Строка", "windows=00000"}
            << std::vector<std::int32_t>{};
    }
    void fitAsksForTheSymbolOfTheTypedSize() {
        QFETCH(QStringList, edits);
        QFETCH(std::vector<std::int32_t>, asked);
        // One pixel each way fits the rows and columns used here. The reading itself is ignored,
        // since one case is refused on purpose.
        FixedSymbol symbol{{1, 1}, {}};
        ReadParameters(edited(edits), symbol.measure());
        QCOMPARE(symbol.asked, asked);
    }

    void valueOfTheDefaults() {
        FixedSymbol symbol{{13, 17}, {}};
        const ParameterReading reading = ReadParameters(defaults(), symbol.measure());
        // QVERIFY leaves the slot on failure, so the dereference below is reached only with a
        // value present.
        QVERIFY(reading.params);
        const ExperimentParameters& p = *reading.params;
        QCOMPARE(p.form, ExperimentForm::Individual);
        QCOMPARE(p.symbolSize, 3);
        QCOMPARE(p.minExposureMs, 55);
        QCOMPARE(p.maxExposureMs, 990);
        QCOMPARE(p.trialsPerStep, 5);
        QCOMPARE(p.symbolSet, SymbolSetKind::Digits);
        QCOMPARE(p.layout, LayoutKind::Matrix);
        QCOMPARE(p.symbolCount, 1);
        QCOMPARE(p.confidenceText, QStringLiteral("0,9545"));
        // QCOMPARE allows a tiny relative difference between doubles, so this does not demand
        // bitwise equality.
        QCOMPARE(p.confidence, 0.9545);
        QCOMPARE(p.confidenceFactor, 2.0);
        QCOMPARE(p.backgroundColour, 0xFFFFFFFFu);
        QCOMPARE(p.windowColour, 0xFF000000u);
        QCOMPARE(p.symbolColour, 0xFFFFFFFFu);
        // The outer parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(p.windows, (std::array<bool, 5>{false, false, true, false, false}));
        QCOMPARE(p.texts.symbolSize, QStringLiteral("3"));
        QCOMPARE(p.texts.layout, QStringLiteral("Матрица"));
        QCOMPARE(p.texts.confidence, QStringLiteral("0,9545"));
    }

    void valueOfOtherTexts_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<int>("trials");
        QTest::addColumn<SymbolSetKind>("symbolSet");
        QTest::addColumn<LayoutKind>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<double>("factor");
        // Besides the group form, this checks that " 110" and "0165" arrive as 110 and 165.
        QTest::newRow("group, a column of letters")
            << QStringList{"cbPaEx1=8",     "cbPaEx2= 110",    "cbPaEx3=0165", "cbPaEx4=20",
                           "cbPaEx5=Буквы", "cbPaEx6=Столбец", "cbPaEx7=2",    "cbPaEx8=0,9973"}
            << true << 8 << 110 << 165 << 20 << SymbolSetKind::Letters << LayoutKind::Column << 2
            << 0.9973 << 3.0;
        QTest::newRow("a cross of all symbols")
            << QStringList{"cbPaEx1=1",           "cbPaEx2=$37",   "cbPaEx4=2",
                           "cbPaEx5=Все символы", "cbPaEx6=Крест", "cbPaEx8=0,6827"}
            << false << 1 << 55 << 990 << 2 << SymbolSetKind::AllSymbols << LayoutKind::Cross << 1
            << 0.6827 << 1.0;
        QTest::newRow("a row of digits and letters")
            << QStringList{"cbPaEx5=Циф. и бук.", "cbPaEx6=Строка", "cbPaEx7=+4", "cbPaEx8=0,9000"}
            << false << 3 << 55 << 990 << 5 << SymbolSetKind::DigitsAndLetters << LayoutKind::Row
            << 4 << 0.9 << 1.645;
        // With the rows above and the defaults, this completes the five confidence texts and their
        // factors.
        QTest::newRow("0,9900") << QStringList{"cbPaEx8=0,9900"} << false << 3 << 55 << 990 << 5
                                << SymbolSetKind::Digits << LayoutKind::Matrix << 1 << 0.99
                                << 2.577;
    }
    void valueOfOtherTexts() {
        QFETCH(QStringList, edits);
        QFETCH(bool, group);
        QFETCH(int, size);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(int, trials);
        QFETCH(SymbolSetKind, symbolSet);
        QFETCH(LayoutKind, layout);
        QFETCH(int, count);
        QFETCH(double, confidence);
        QFETCH(double, factor);
        ParameterInputs in = edited(edits);
        // The form has no edit key, so it is set directly from the group column.
        in.form = group ? ExperimentForm::Group : ExperimentForm::Individual;
        FixedSymbol symbol{{1, 1}, {}};
        const ParameterReading reading = ReadParameters(in, symbol.measure());
        // Prints the refusal when a row is unexpectedly turned down, which names the test that
        // failed.
        QVERIFY2(reading.params, qPrintable(reading.refusal));
        const ExperimentParameters& p = *reading.params;
        QCOMPARE(p.groupForm(), group);
        QCOMPARE(p.symbolSize, size);
        QCOMPARE(p.minExposureMs, minMs);
        QCOMPARE(p.maxExposureMs, maxMs);
        QCOMPARE(p.trialsPerStep, trials);
        QCOMPARE(p.symbolSet, symbolSet);
        QCOMPARE(p.layout, layout);
        QCOMPARE(p.symbolCount, count);
        QCOMPARE(p.confidence, confidence);
        QCOMPARE(p.confidenceFactor, factor);
        // The texts are kept as typed, not rewritten from the numbers: " 110" keeps its blank
        // beside the value 110.
        QCOMPARE(p.texts, in.texts);
    }

    // The lists the boxes show, in their order.
    void tablesListTheAcceptedTexts() {
        // QStringList comparison covers order and spelling, so reordering a table or changing one
        // text fails here.
        QCOMPARE(ChoiceTexts(SymbolSizeTable()),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(ChoiceTexts(ExposureTable()),
                 (QStringList{"55", "110", "165", "220", "275", "330", "385", "440", "495", "550",
                              "605", "660", "715", "770", "825", "880", "935", "990"}));
        QCOMPARE(ChoiceTexts(TrialCountTable()),
                 (QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10", "20"}));
        QCOMPARE(ChoiceTexts(SymbolSetTable()),
                 (QStringList{QStringLiteral("Цифры"), QStringLiteral("Буквы"),
                              QStringLiteral("Циф. и бук."), QStringLiteral("Все символы")}));
        QCOMPARE(ChoiceTexts(LayoutTable()),
                 (QStringList{QStringLiteral("Матрица"), QStringLiteral("Крест"),
                              QStringLiteral("Строка"), QStringLiteral("Столбец")}));
        QCOMPARE(ChoiceTexts(SymbolCountTable()),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        // The trailing zeros belong to the texts: "0,9000" is listed, so "0,9" would not match.
        QCOMPARE(ChoiceTexts(ConfidenceTable()),
                 (QStringList{"0,6827", "0,9000", "0,9545", "0,9900", "0,9973"}));
    }
};

QTEST_GUILESS_MAIN(TestParameterReader)
#include "tst_parameterreader.moc"
