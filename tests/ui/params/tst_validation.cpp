/*
 * Tests what pressing btOk2 does with the settings on the parameter form: a refused setting must
 * give one message and change nothing, accepted settings must start a series. The data-driven
 * tests build a fresh form per row, put settings in through apply, usually overwrite the
 * experiment state with marked, press the button and compare the recorded messages. For refusals,
 * a Snapshot taken just before the press is compared with one taken after it. The later tests turn
 * to the rule that a row or column of symbols must fit its share of the work area, first with
 * given extents, then with extents measured from the symbol font.
 */
#include "TestSupport.h"
#include "TestTexts.h"
#include "params/ParameterRules.h"
#include "params/ParameterTables.h"
#include "params/Preview.h"
#include "params/Validation.h"
#include "platform/Canvas.h"
#include "platform/Conversions.h"
#include "platform/SymbolFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Compared whole with the recorded message, so it has to match the form's text letter for letter.
const QString kStartupMessage =
    QStringLiteral("Перед проведением лабораторной работы ознакомтесь с методическими указаниями");

// Entry k - 1 is the message of test k, in the order the tests are made: 1 symbol size, 2 minimum
// exposure, 3 maximum exposure, 4 minimum above maximum, 5 trials, 6 symbol set, 7 layout, 8
// symbol count, 9 confidence, 10 colours, 11 no window, 12 fit. The numbers in the data tables
// below rely on this order.
const QStringList& kMessages = TestTexts::kParameterMessages;

// The number counts from 1, like the control names, and must lie in 1 to 8 because it indexes the
// array without a check.
QComboBox* combo(FormView& f, int number) {
    QComboBox* boxes[] = {f.cbPaEx1, f.cbPaEx2, f.cbPaEx3, f.cbPaEx4,
                          f.cbPaEx5, f.cbPaEx6, f.cbPaEx7, f.cbPaEx8};
    return boxes[number - 1];
}

// The order matters: callers reach box n as element n - 1.
QList<QCheckBox*> windowBoxes(FormView& f) {
    return {f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5};
}

// The order is part of the contract: defaultsStartASeries takes the first 20 entries, which end
// with btClose3, as the controls a series start decides on. Put a new control behind them or
// adjust that count.
QList<QWidget*> controlsToWatch(FormView& f) {
    return {f.cbPaEx1,  f.cbPaEx2,  f.cbPaEx3,  f.cbPaEx4,  f.cbPaEx5,  f.cbPaEx6,
            f.cbPaEx7,  f.cbPaEx8,  f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4,
            f.ckbPaEx5, f.btCv1,    f.btCv2,    f.btCv3,    f.btOk2,    f.btClose2,
            f.btOk3,    f.btClose3, f.btOk1,    f.btClose1, f.gbMenu2,  f.gbMenu3};
}

// Puts settings written as "control=value" into the form without raising a
// change: "cbPaEx2=55", "cgCv3=#000000", "ckbPaEx1=1". A symbol size is drawn
// into the preview as the operator's change would, unless marked "cbPaEx1!=".
void apply(FormView& f, const QStringList& settings) {
    // Settings are applied in list order, so a later one wins over an earlier one for the same
    // control.
    for (const QString& setting : settings) {
        // Splits at the first equals sign; nothing behind it is a valid value, so "cbPaEx3="
        // empties the box.
        const qsizetype eq = setting.indexOf(u'=');
        QString name = setting.left(eq);
        const QString value = setting.mid(eq + 1);
        const bool silent = name.endsWith(u'!');
        if (silent)
            name.chop(1);
        // The check boxes do not match this prefix, since their names begin with "ckb". The digits
        // behind the prefix, from position 6 here and 7 for the check boxes, give the control's
        // number.
        if (name.startsWith(u"cbPaEx")) {
            combo(f, name.mid(6).toInt())->setEditText(value);
            // The handler is called by hand because the fit test measures with the font the
            // preview drawing leaves on the canvas. Without this call the text would show the new
            // size while the canvas still held the old font.
            if (name == u"cbPaEx1" && !silent)
                f.cbPaEx1Change();
        } else if (name == u"cgCv1") {
            f.cgCv1.Color = QColor(value);
        } else if (name == u"cgCv2") {
            f.cgCv2.Color = QColor(value);
        } else if (name == u"cgCv3") {
            f.cgCv3.Color = QColor(value);
        } else if (name.startsWith(u"ckbPaEx")) {
            windowBoxes(f)[name.mid(7).toInt() - 1]->setChecked(value == u"1");
        } else {
            // QFAIL returns from this helper only, not from the test that called it; a caller that
            // must stop has to ask QTest::currentTestFailed(), as outcomes does.
            QFAIL(qPrintable(QStringLiteral("unknown setting %1").arg(setting)));
        }
    }
}

// Everything a refused "Далее" must leave as it was.
struct Snapshot {
    // A copy rather than a reference, so that it keeps the values from before the button press.
    ExperimentState state;
    QList<QColor> colours;
    QStringList texts;
    QList<bool> enabled;
    QList<bool> checked;
    // QImage shares its pixels until one side is written to, so later painting on the form does
    // not alter this picture.
    QImage picture;

    // Reads the form and changes nothing on it, so it can be taken before and after the press. The
    // lists are filled in a fixed order, which lets two snapshots be compared element by element.
    explicit Snapshot(FormView& f)
        : state(f.state), colours{f.cgCv1.Color, f.cgCv2.Color, f.cgCv3.Color},
          picture(f.pbGraph->image()) {
        for (int i = 1; i <= 8; ++i)
            texts << combo(f, i)->currentText();
        for (QWidget* w : controlsToWatch(f))
            enabled << w->isEnabled();
        for (QCheckBox* box : windowBoxes(f))
            checked << box->isChecked();
    }
};

// Takes the later snapshot first, as QCOMPARE expects the actual value before the expected one.
// The first difference ends this helper but not its caller, so the tests call it as their last
// step.
void compareSnapshots(const Snapshot& after, const Snapshot& before) {
    const ExperimentState& a = after.state;
    const ExperimentState& b = before.state;
    QCOMPARE(a.WindowCount, b.WindowCount);
    QCOMPARE(a.ExposureStep, b.ExposureStep);
    QCOMPARE(a.TrialNo, b.TrialNo);
    QCOMPARE(a.SeriesEnd, b.SeriesEnd);
    QVERIFY(a.ResultMatrix == b.ResultMatrix);
    QVERIFY(a.WindowRects == b.WindowRects);
    QVERIFY(a.Stimulus == b.Stimulus);
    QCOMPARE(a.CompareFirst, b.CompareFirst);
    QCOMPARE(a.CompareSecond, b.CompareSecond);
    QCOMPARE(a.SubjectNo, b.SubjectNo);
    QCOMPARE(a.RandomState, b.RandomState);
    QVERIFY(a.Flow == b.Flow);
    QCOMPARE(after.colours, before.colours);
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.enabled, before.enabled);
    QCOMPARE(after.checked, before.checked);
    QVERIFY(after.picture == before.picture);
}

// A state a started series would visibly overwrite.
void marked(ExperimentState& s) {
    // These values differ from what a start with the defaults sets: 3 windows against 1, step 7
    // against 1, trial 2 against 0, series end 2 against 1.
    s.WindowCount = 3;
    s.ExposureStep = 7;
    s.TrialNo = 2;
    s.SeriesEnd = 2;
    s.ResultMatrix[0][1] = 0.5;
    // A cell far from the first one, in the column of step 18, which is the largest exposure: 18 *
    // 55 = 990. Clearing just the beginning of the matrix would leave it standing.
    s.ResultMatrix[99][18] = 0.25;
    s.WindowRects[1] = TRect{1, 2, 3, 4};
    // Stimulus and RandomState serve the opposite purpose in defaultsStartASeries: a series start
    // has to leave them alone, and known values make a change visible there.
    s.Stimulus = "AB";
    s.RandomState = 12345;
}

// The extent of "#" in the symbol font of size s, measured on its own.
QSize symbolExtent(int symbolSize) {
    TCanvas probe;
    probe.Font = SymbolFont(symbolSize, clWhite);
    return {probe.TextWidth(QStringLiteral("#")), probe.TextHeight(QStringLiteral("#"))};
}
} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows for the
// slot of the same name without that ending, which then runs once per row.
class TestValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // Row k carries the faults of tests k..12 at once; only the message of
    // test k may appear, and nothing may change.
    void firstFailingTestSpeaks_data() {
        QTest::addColumn<int>("first");
        for (int k = 1; k <= 12; ++k)
            QTest::addRow("%d %s", k, qPrintable(kMessages[k - 1])) << k;
    }
    void firstFailingTestSpeaks() {
        QFETCH(int, first);
        // Element k - 1 breaks test k alone when put on top of the defaults. The fourth entry uses
        // two exposures that are each valid, so only their relation is wrong; the seventh differs
        // from a valid layout by its trailing blank.
        const QList<QStringList> faults = {
            {"cbPaEx1!=9"},
            {"cbPaEx2=56"},
            {"cbPaEx3="},
            {"cbPaEx2=990", "cbPaEx3=55"},
            {"cbPaEx4=11"},
            {QStringLiteral("cbPaEx5=цифры")},
            {QStringLiteral("cbPaEx6=Матрица ")},
            {"cbPaEx7=0"},
            {"cbPaEx8=0.9545"},
            {"cgCv3=#000000"},
            {"ckbPaEx3=0"},
            // a column of nine symbols of size 8
            {"cbPaEx1=8", QStringLiteral("cbPaEx6=Столбец"), "cbPaEx7=9"},
        };
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        // later faults first, so that an earlier one overrides a shared control
        for (int k = 12; k >= first; --k)
            apply(f, faults[k - 1]);
        if (first == 12)
            QVERIFY(symbolExtent(8).height() >= 21); // 377 / 2 / 9 rounds to 21
        // Marked after the settings and before the snapshot, so the expected state holds values
        // that a wrongly started series would replace.
        marked(f.state);
        const Snapshot before(f);
        // Drops the startup message, so the list afterwards holds just what the press produced.
        fixture.recorder.clear();
        f.btOk2->click();
        QCOMPARE(fixture.recorder.messages, QStringList{kMessages[first - 1]});
        compareSnapshots(Snapshot(f), before);
    }

    void defaultsStartASeries() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        fixture.show();
        // The first menu step is confirmed before the state is marked, so the values checked below
        // result from the press of btOk2 alone.
        f.btOk1->click();
        marked(f.state);
        f.state.ResultMatrix[0][0] = 7.0; // the unused column
        f.btOk2->click();
        // The startup message is still the only one, so neither press has added a message.
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});

        // locked, work area blank
        for (QWidget* w : controlsToWatch(f).mid(0, 20)) {
            // Of these 20 controls only the two buttons of the third menu stay usable; the
            // parameter boxes, the window boxes, the colour buttons and the second menu's own
            // buttons are locked.
            const bool shouldBeEnabled = w == f.btOk3 || w == f.btClose3;
            QVERIFY2(w->isEnabled() == shouldBeEnabled, qPrintable(w->objectName()));
        }
        QVERIFY(f.btOk1->isEnabled());
        const QImage& image = f.pbGraph->image();
        // Samples every seventh row and every fifth column, which keeps the number of comparisons
        // small while still covering the whole picture.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 5)
                QCOMPARE(image.pixelColor(x, y), clBlack);

        const ExperimentState& s = f.state;
        QCOMPARE(s.SeriesEnd, std::int16_t(1));
        QCOMPARE(s.ExposureStep, std::int16_t(1));
        QCOMPARE(s.TrialNo, std::int16_t(0));
        QCOMPARE(s.WindowCount, std::int16_t(1));
        // The window lies between the quarter and three-quarter points of the 345 by 377 work
        // area: 345 / 4 = 86.25 gives 86, 377 / 4 = 94.25 gives 94, 258.75 gives 259 and 282.75
        // gives 283.
        QCOMPARE(s.WindowRects[1], (TRect{86, 94, 259, 283}));
        // Starts at step 1 because column 0 belongs to no exposure step; the 7.0 put there above
        // must survive the clearing.
        for (const auto& row : s.ResultMatrix)
            for (int step = 1; step <= kMaxExposureStep; ++step)
                QCOMPARE(row[step], 0.0);
        QCOMPARE(s.ResultMatrix[0][0], 7.0);
        // what the series start does not touch
        QCOMPARE(s.Stimulus.str(), std::string("AB"));
        QCOMPARE(s.RandomState, 12345u);
        QCOMPARE(s.SubjectNo, 0);
    }

    void seriesStartKeepsEarlierResults_data() {
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("first experiment") << 0 << true;
        QTest::newRow("second series") << 1 << false;
        // 65536 has zero in its low 16 bits but is not zero, so a check that looked at 16 bits
        // only would clear the results by mistake.
        QTest::newRow("low half zero only") << 65536 << false;
    }
    void seriesStartKeepsEarlierResults() {
        QFETCH(int, subjectNo);
        QFETCH(bool, cleared);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        // Both exposures are 550, so the series has to begin at step 550 / 55 = 10. Boxes 2 and 5
        // are ticked and box 3, the one ticked by default, is cleared, which leaves two windows.
        apply(f, {"cbPaEx2=550", "cbPaEx3=550", "ckbPaEx2=1", "ckbPaEx5=1", "ckbPaEx3=0"});
        f.state.SubjectNo = subjectNo;
        // One result lies in the column of the step the series begins with, the other in a
        // different row and column, so clearing or keeping must apply to more than the current
        // step.
        f.state.ResultMatrix[0][10] = 0.8;
        f.state.ResultMatrix[55][3] = 0.2;
        f.btOk2->click();
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
        QCOMPARE(f.state.ResultMatrix[0][10], cleared ? 0.0 : 0.8);
        QCOMPARE(f.state.ResultMatrix[55][3], cleared ? 0.0 : 0.2);
        QCOMPARE(f.state.SubjectNo, subjectNo);
        QCOMPARE(f.state.ExposureStep, std::int16_t(10));
        QCOMPARE(f.state.WindowCount, std::int16_t(2));
        // Boxes 2 and 5 are the upper and lower right quarters. The middle is 345 / 2 = 172.5 and
        // 377 / 2 = 188.5, both rounded to the even neighbour, 172 and 188; the two windows share
        // the edge at 188.
        QCOMPARE(f.state.WindowRects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(f.state.WindowRects[2], (TRect{172, 188, 345, 377}));
        QVERIFY(f.btOk3->isEnabled() && f.btClose3->isEnabled());
    }

    // Single settings on top of the defaults: accepted ones start a series,
    // the others give exactly their test's message.
    void outcomes_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("failing"); // 0: accepted
        // A row's last number is that of the test expected to refuse, counted from 1 as in
        // kMessages, with 0 for a series that starts.
        const auto row = [](const char* name, QStringList settings, int failing) {
            QTest::newRow(name) << settings << failing;
        };
        row("defaults", {}, 0);
        for (int s = 1; s <= 8; ++s)
            QTest::addRow("symbol size %d", s)
                << QStringList{QStringLiteral("cbPaEx1=%1").arg(s)} << 0;
        row("symbol size 0", {"cbPaEx1=0"}, 1);
        row("symbol size 9", {"cbPaEx1=9"}, 1);
        // The symbol size has to match its text exactly: forms that would read as the number 3 are
        // refused, unlike the exposures further down. The "!" keeps such texts from reaching the
        // preview drawing.
        row("symbol size 03", {"cbPaEx1!=03"}, 1);
        row("symbol size with a leading blank", {"cbPaEx1!= 3"}, 1);
        row("symbol size +3", {"cbPaEx1!=+3"}, 1);
        for (int step = 1; step <= 18; ++step)
            QTest::addRow("exposures both %d", step * 55)
                << QStringList{QStringLiteral("cbPaEx2=%1").arg(step * 55),
                               QStringLiteral("cbPaEx3=%1").arg(step * 55)}
                << 0;
        // Exposures are judged by their number, so leading blanks, leading zeros, a plus sign and
        // hex with a dollar sign pass: $37 is 3 * 16 + 7 = 55, and $3de is 768 + 208 + 14 = 990.
        row("min 55 written with a blank", {"cbPaEx2= 55"}, 0);
        row("min 55 written 055", {"cbPaEx2=055"}, 0);
        row("min 55 written +55", {"cbPaEx2=+55"}, 0);
        row("min 55 written in hex", {"cbPaEx2=$37"}, 0);
        row("max 990 written in hex", {"cbPaEx3=$3de"}, 0);
        row("min 56", {"cbPaEx2=56"}, 2);
        row("min 0", {"cbPaEx2=0"}, 2);
        row("min -55", {"cbPaEx2=-55"}, 2);
        row("min 1045", {"cbPaEx2=1045"}, 2);
        // 65591 would turn into the valid 55 if it were cut to 16 bits, and 4294967351 would do so
        // if cut to 32 bits; both have to be refused instead.
        row("min 65536 + 55", {"cbPaEx2=65591"}, 2);
        row("min 2^32 + 55", {"cbPaEx2=4294967351"}, 2);
        row("min abc", {"cbPaEx2=abc"}, 2);
        row("max empty", {"cbPaEx3="}, 3);
        row("max 65536 + 990", {"cbPaEx3=66526"}, 3);
        row("min above max", {"cbPaEx2=990", "cbPaEx3=55"}, 4);
        row("min just above max", {"cbPaEx2=605", "cbPaEx3=550"}, 4);
        // The relation has to be tested on the numbers: as text, "$3DE" sorts before "55" and
        // would pass for the smaller one.
        row("min above max, in hex", {"cbPaEx2=$3DE", "cbPaEx3=55"}, 4);
        // The trial count comes from a fixed choice, 2 to 10 and 20, not from a range; 11 and 19
        // lie inside the outer limits and are still refused.
        for (const char* n : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "20"})
            QTest::addRow("trials %s", n) << QStringList{QStringLiteral("cbPaEx4=%1").arg(n)} << 0;
        row("trials 1", {"cbPaEx4=1"}, 5);
        row("trials 11", {"cbPaEx4=11"}, 5);
        row("trials 19", {"cbPaEx4=19"}, 5);
        row("trials 65536 + 5", {"cbPaEx4=65541"}, 5);
        for (const QString& set : {QStringLiteral("Цифры"), QStringLiteral("Буквы"),
                                   QStringLiteral("Циф. и бук."), QStringLiteral("Все символы")})
            QTest::addRow("set %s", qPrintable(set)) << QStringList{"cbPaEx5=" + set} << 0;
        row("set in lower case", {QStringLiteral("cbPaEx5=цифры")}, 6);
        row("set without its full stop", {QStringLiteral("cbPaEx5=Циф. и бук")}, 6);
        for (const QString& layout : {QStringLiteral("Матрица"), QStringLiteral("Крест"),
                                      QStringLiteral("Строка"), QStringLiteral("Столбец")})
            QTest::addRow("layout %s", qPrintable(layout)) << QStringList{"cbPaEx6=" + layout} << 0;
        row("layout in capitals", {QStringLiteral("cbPaEx6=МАТРИЦА")}, 7);
        for (int n = 1; n <= 9; ++n)
            QTest::addRow("count %d", n) << QStringList{QStringLiteral("cbPaEx7=%1").arg(n)} << 0;
        row("count 0 under the matrix", {"cbPaEx7=0"}, 8);
        row("count 10 under the cross", {QStringLiteral("cbPaEx6=Крест"), "cbPaEx7=10"}, 8);
        row("count 65536 + 1", {"cbPaEx7=65537"}, 8);
        for (const char* p : {"0,6827", "0,9000", "0,9545", "0,9900", "0,9973"})
            QTest::addRow("confidence %s", p)
                << QStringList{QStringLiteral("cbPaEx8=%1").arg(p)} << 0;
        // Confidence is matched by its text, with a decimal comma and four digits: "0,9" is
        // refused although it equals the accepted "0,9000".
        row("confidence with a point", {"cbPaEx8=0.9545"}, 9);
        row("confidence shortened", {"cbPaEx8=0,9"}, 9);
        row("window colour = symbol colour", {"cgCv2=#ffffff"}, 10);
        row("both colours red", {"cgCv2=#ff0000", "cgCv3=#ff0000"}, 10);
        // Only the window and symbol colours are compared with each other; the background may
        // equal either of them.
        row("background = window colour", {"cgCv1=#000000"}, 0);
        row("background = symbol colour", {"cgCv1=#ffffff", "cgCv2=#123456"}, 0);
        row("no window", {"ckbPaEx3=0"}, 11);
        // For box 3 the second setting ticks again what the first has cleared, so this row ends
        // with the default choice.
        for (int box = 1; box <= 5; ++box)
            QTest::addRow("only window %d", box)
                << QStringList{"ckbPaEx3=0", QStringLiteral("ckbPaEx%1=1").arg(box)} << 0;
        row("size and set both wrong", {"cbPaEx1!=x", QStringLiteral("cbPaEx5=x")}, 1);
        row("everything else valid, no window",
            {"cbPaEx1=1", QStringLiteral("cbPaEx6=Строка"), "cbPaEx7=1", "ckbPaEx3=0"}, 11);
        // The fit rule limits only rows and columns, so nine symbols of the largest size are
        // accepted in the matrix.
        row("matrix of the largest symbols", {"cbPaEx1=8", "cbPaEx7=9"}, 0);
        row("cross of the largest symbols", {"cbPaEx1=8", QStringLiteral("cbPaEx6=Крест")}, 0);
    }
    void outcomes() {
        QFETCH(QStringList, settings);
        QFETCH(int, failing);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        apply(f, settings);
        // Stops here if apply met an unknown setting; otherwise the row would go on and test the
        // defaults in place of what it names.
        if (QTest::currentTestFailed())
            return;
        marked(f.state);
        const Snapshot before(f);
        fixture.recorder.clear();
        // Calls the handler directly, so the form need not be shown.
        f.btOk2Click();
        if (failing) {
            QCOMPARE(fixture.recorder.messages, QStringList{kMessages[failing - 1]});
            compareSnapshots(Snapshot(f), before);
        } else {
            // An accepted press says nothing, and the locked btOk2 together with the enabled btOk3
            // shows that the series has started.
            QCOMPARE(fixture.recorder.messages, QStringList());
            QCOMPARE(f.state.SeriesEnd, std::int16_t(1));
            QVERIFY(!f.btOk2->isEnabled());
            QVERIFY(f.btOk3->isEnabled());
        }
    }

    // Whatever is typed into any parameter box, "Далее" gives that box's own
    // message once and changes nothing.
    void badTextsInEveryBox_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        // Many entries are a plain 5 with something added. As 5 is a valid size, trial count and
        // symbol count, a refusal there must come from the addition alone.
        const QList<QPair<const char*, QString>> texts = {
            {"empty", QString()},
            {"a blank", QStringLiteral(" ")},
            {"blanks", QStringLiteral("     ")},
            {"a tab", QStringLiteral("\t5")},
            {"a trailing blank", QStringLiteral("5 ")},
            {"plus", QStringLiteral("+")},
            {"minus", QStringLiteral("-")},
            {"two signs", QStringLiteral("+-5")},
            {"sign after blank after sign", QStringLiteral("- 5")},
            {"dollar", QStringLiteral("$")},
            {"signed dollar", QStringLiteral("-$")},
            {"bad hex digit", QStringLiteral("$G")},
            {"hex beyond 32 bits", QStringLiteral("$FFFFFFFF")},
            {"hex far beyond", QStringLiteral("$123456789ABCDEF")},
            {"C hex", QStringLiteral("0x37")},
            {"decimal point", QStringLiteral("5.0")},
            {"decimal comma", QStringLiteral("5,0")},
            {"exponent", QStringLiteral("1e1")},
            {"beyond 16 bits", QStringLiteral("65539")},
            {"negative beyond 16 bits", QStringLiteral("-65531")},
            {"just beyond 32 bits", QStringLiteral("2147483648")},
            {"2^32 + 5", QStringLiteral("4294967301")},
            {"below 32 bits", QStringLiteral("-2147483649")},
            {"smallest", QStringLiteral("-2147483648")},
            {"largest", QStringLiteral("2147483647")},
            {"twenty digits", QStringLiteral("99999999999999999999")},
            {"Cyrillic word", QStringLiteral("пять")},
            {"Cyrillic look-alike of 3", QStringLiteral("З")},
            {"Cyrillic O in 55", QStringLiteral("О55")},
            {"Arabic-Indic digit", QStringLiteral("٣")},
            {"full-width digit", QStringLiteral("５")},
            {"NUL after a digit", QStringLiteral("5") + QChar(0)},
            {"very long digits", QString(10000, u'5')},
            {"very long letters", QString(10000, u'Ж')},
        };
        for (int box = 1; box <= 8; ++box)
            for (const auto& [name, text] : texts)
                QTest::addRow("cbPaEx%d, %s", box, name) << box << text;
    }
    void badTextsInEveryBox() {
        QFETCH(int, box);
        QFETCH(QString, text);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        // the symbol count is tested in every layout; give it its own
        if (box == 7)
            f.cbPaEx6->setEditText(QStringLiteral("Строка"));
        combo(f, box)->setEditText(text);
        marked(f.state);
        const Snapshot before(f);
        fixture.recorder.clear();
        f.btOk2Click();
        // Boxes 1 to 3 share their number with their test; test 4 compares two boxes, so from box
        // 4 on the test number is one higher: box 4 belongs to test 5, box 8 to test 9.
        const int test = box <= 3 ? box : box + 1; // the relation test has no box
        QCOMPARE(fixture.recorder.messages, QStringList{kMessages[test - 1]});
        compareSnapshots(Snapshot(f), before);
    }

    // The rule with given extents: the share is rounded half to even and must
    // exceed the extent.
    void fitRule_data() {
        // The share is half the work area's side divided by the symbol count. The 999 given for
        // the other direction in rows that fit shows that a row is judged by width alone and a
        // column by height alone.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fits");
        const QString row = QStringLiteral("Строка");
        const QString column = QStringLiteral("Столбец");
        // 345 / 2 / 5 = 34.5 -> 34
        QTest::newRow("row of 5, 33 wide") << row << 5 << 33 << 999 << true;
        QTest::newRow("row of 5, 34 wide") << row << 5 << 34 << 0 << false;
        // 345 / 2 / 9 = 19.17 -> 19
        QTest::newRow("row of 9, 18 wide") << row << 9 << 18 << 999 << true;
        QTest::newRow("row of 9, 19 wide") << row << 9 << 19 << 0 << false;
        // 345 / 2 / 3 = 57.5 -> 58
        QTest::newRow("row of 3, 57 wide") << row << 3 << 57 << 0 << true;
        QTest::newRow("row of 3, 58 wide") << row << 3 << 58 << 0 << false;
        // 377 / 2 / 1 = 188.5 -> 188
        QTest::newRow("column of 1, 187 high") << column << 1 << 999 << 187 << true;
        QTest::newRow("column of 1, 188 high") << column << 1 << 0 << 188 << false;
        // 377 / 2 / 2 = 94.25 -> 94
        QTest::newRow("column of 2, 93 high") << column << 2 << 0 << 93 << true;
        QTest::newRow("column of 2, 94 high") << column << 2 << 0 << 94 << false;
        // 377 / 2 / 3 = 62.83 -> 63
        QTest::newRow("column of 3, 62 high") << column << 3 << 0 << 62 << true;
        QTest::newRow("column of 3, 63 high") << column << 3 << 0 << 63 << false;
        QTest::newRow("matrix, huge") << QStringLiteral("Матрица") << 9 << 9999 << 9999 << true;
        QTest::newRow("cross, huge") << QStringLiteral("Крест") << 9 << 9999 << 9999 << true;
        // With no symbols there is no share to compute, and the answer has to be false even for an
        // extent of zero.
        QTest::newRow("no count") << row << 0 << 0 << 0 << false;
    }
    void fitRule() {
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fits);
        // The layout text must be one the table knows, since the looked-up value is taken without
        // asking whether there is one.
        QCOMPARE(SymbolsFitExtent(ChoiceByText(LayoutTable(), layout).value(), count, 345, 377,
                                  width, height),
                 fits);
    }

    // The fit test on the form, against the extent of "#" measured in each
    // symbol font.
    void fitOnTheForm_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("column");
        QTest::addColumn<int>("count");
        for (int size = 1; size <= 8; ++size)
            for (const bool column : {false, true})
                for (int count = 1; count <= 9; ++count)
                    QTest::addRow("size %d, %s of %d", size, column ? "column" : "row", count)
                        << size << column << count;
    }
    void fitOnTheForm() {
        QFETCH(int, size);
        QFETCH(bool, column);
        QFETCH(int, count);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        apply(f, {QStringLiteral("cbPaEx1=%1").arg(size),
                  column ? QStringLiteral("cbPaEx6=Столбец") : QStringLiteral("cbPaEx6=Строка"),
                  QStringLiteral("cbPaEx7=%1").arg(count)});
        const QSize extent = symbolExtent(size);
        // Dividing by 2.0 keeps the fraction that the rounding rule depends on: 345 / 2.0 / 5 is
        // 34.5, whereas whole-number division would already have dropped the half.
        const double share = (column ? 377 : 345) / 2.0 / count;
        const bool fits = Round(share) > (column ? extent.height() : extent.width());
        // Asks the rule directly first, then goes through the button, so a failure shows whether
        // the rule or its use in the handler is at fault.
        QCOMPARE(SymbolsFit(f), fits);
        fixture.recorder.clear();
        f.btOk2Click();
        QCOMPARE(fixture.recorder.messages, fits ? QStringList() : QStringList{kMessages[11]});
    }

    // Work areas sized from the measured extent so that the share falls
    // exactly on it, or half a pixel beyond.
    void fitAtTheBoundary_data() {
        QTest::addColumn<bool>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("twiceTheExcess"); // share = extent + this / 2
        for (const bool column : {false, true}) {
            const char* layout = column ? "column" : "row";
            for (int count : {1, 2}) {
                QTest::addRow("%s of %d, share equal", layout, count) << column << count << 0;
                QTest::addRow("%s of %d, half a pixel more", layout, count) << column << count << 1;
                QTest::addRow("%s of %d, one pixel more", layout, count) << column << count << 2;
            }
        }
    }
    void fitAtTheBoundary() {
        QFETCH(bool, column);
        QFETCH(int, count);
        QFETCH(int, twiceTheExcess);
        for (int size = 1; size <= 8; ++size) {
            TestSupport::FormFixture fixture;
            FormView& f = fixture.f();
            apply(f, {QStringLiteral("cbPaEx1=%1").arg(size),
                      column ? QStringLiteral("cbPaEx6=Столбец") : QStringLiteral("cbPaEx6=Строка"),
                      QStringLiteral("cbPaEx7=%1").arg(count)});
            const QSize extent = symbolExtent(size);
            const int e = column ? extent.height() : extent.width();
            // side / 2 / count = e + twiceTheExcess / 2
            const int side = count * (2 * e + twiceTheExcess);
            if (column)
                f.pbGraph->resize(345, side);
            else
                f.pbGraph->resize(side, 377);
            // half a pixel more rounds to the even neighbour: up only from odd
            const bool fits = twiceTheExcess == 2 || (twiceTheExcess == 1 && e % 2 == 1);
            // The message names the size and the extent because the loop runs through all sizes
            // within one data row, whose name does not tell them.
            QVERIFY2(SymbolsFit(f) == fits,
                     qPrintable(QStringLiteral("size %1, extent %2").arg(size).arg(e)));
        }
    }

    void fitMeasuresTheFontThePreviewLeft() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        // a row of 9 fits for size 1 and not for size 8
        QVERIFY(symbolExtent(1).width() < 19);
        // These two checks secure the premise: 345 / 2 / 9 = 19.17 rounds to 19, so the width must
        // be below 19 to fit. Should the installed font break this, the test fails here and not in
        // a misleading place below.
        QVERIFY(symbolExtent(8).width() >= 19);
        apply(f, {QStringLiteral("cbPaEx6=Строка"), "cbPaEx7=9", "cbPaEx1=8"});
        QVERIFY(!SymbolsFit(f));
        // Changes the size alone; layout and count stay as set above, so the new answer can only
        // come from the new symbol font.
        apply(f, {"cbPaEx1=1"});
        QVERIFY(SymbolsFit(f));
        // a repaint leaves the symbol font behind as well
        fixture.show();
        // repaint() paints at once, while update() would wait for the event loop and leave the
        // next check looking at the old state.
        f.pbGraph->repaint();
        QVERIFY(SymbolsFit(f));
    }

    // Running the validators twice gives the same, and the canvas keeps its
    // font; with a row or a column, so that the fit test measures the symbol,
    // on a work area sized to put its share on the symbol's extent or one
    // pixel beyond it.
    void validatorsChangeNothing_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("excess"); // share = extent + excess
        QTest::addColumn<bool>("fits");
        QTest::newRow("row, share equal to the width") << QStringLiteral("Строка") << 0 << false;
        QTest::newRow("row, one pixel more") << QStringLiteral("Строка") << 1 << true;
        QTest::newRow("column, share equal to the height")
            << QStringLiteral("Столбец") << 0 << false;
        QTest::newRow("column, one pixel more") << QStringLiteral("Столбец") << 1 << true;
    }
    void validatorsChangeNothing() {
        QFETCH(QString, layout);
        QFETCH(int, excess);
        QFETCH(bool, fits);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        const int size = 3;
        apply(f, {QStringLiteral("cbPaEx1=%1").arg(size), QStringLiteral("cbPaEx6=") + layout,
                  "cbPaEx7=2"});
        const bool column = layout == QStringLiteral("Столбец");
        const QSize extent = symbolExtent(size);
        // side / 2 / 2 symbols = extent + excess
        const int side = 4 * ((column ? extent.height() : extent.width()) + excess);
        if (column)
            f.pbGraph->resize(345, side);
        else
            f.pbGraph->resize(side, 377);
        // Copied after the resizing, so the comparison at the end covers only what the validators
        // do.
        const TFont font = f.pbGraph->Canvas().Font;
        QCOMPARE(font.Size, 17LL); // the symbol font the preview left
        for (int i = 0; i < 2; ++i) {
            // The chain stops at the first validator that returns false, so all ten have run only
            // if the check passes.
            QVERIFY(SymbolSizeValid(f) && MinExposureValid(f) && MaxExposureValid(f) &&
                    TrialCountValid(f) && SymbolSetValid(f) && FormTypeValid(f) &&
                    SymbolCountValid(f) && ConfidenceValid(f) && ColoursDiffer(f) &&
                    AnyWindowChosen(f));
            QCOMPARE(SymbolsFit(f), fits);
        }
        QCOMPARE(f.pbGraph->Canvas().Font, font);
        // The list was not cleared in this test: the startup message standing alone proves that
        // the validators report nothing themselves.
        QCOMPARE(fixture.recorder.messages, QStringList{kStartupMessage});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestValidation)
#include "tst_validation.moc"
