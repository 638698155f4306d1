/*
 * Puts a form straight into the state that follows an exposure, gives one answer at a time, and
 * checks what scoring leaves behind: shares, counters, the drawn verdict and the panel on view.
 * The scoring tests start with enterAnswerState and write the stimulus themselves, then answer by
 * button, by key or through the handler. A right answer adds 1/N to ResultMatrix at the row of
 * SubjectNo and the column of ExposureStep. TrialNo then moves on, a full step opens the next one,
 * and filling the last step ends the subject or series. Each test function builds its own
 * FormFixture, so no counter carries over between data rows.
 */
#include "TestSupport.h"

#include "app/TfmForm.h"
#include "trial/Scoring.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using TestSupport::FormFixture;

namespace {

// The verdict texts have to match the drawn ones letter for letter, because verdict() works out
// the cell's edges from their measured width.
const QString kRight = QStringLiteral("ПРАВИЛЬНО");
const QString kWrong = QStringLiteral("НЕПРАВИЛЬНО");
const QString kSubjectDone = QStringLiteral("Испытание человека завершено.");

// The form as the end of an exposure leaves it: parameters locked, the work
// area black, the answer panel up. Exposures 55..165 ms, N trials per step.
void enterAnswerState(FormFixture& fx, const QString& trials = QStringLiteral("5")) {
    // Returns void because QVERIFY leaves the function with a bare return when it fails.
    FormView& f = fx.f();
    fx.recorder.clear();
    f.cbPaEx2->setEditText(QStringLiteral("55"));
    f.cbPaEx3->setEditText(QStringLiteral("165"));
    f.cbPaEx4->setEditText(trials);
    QVERIFY(TestSupport::keepParameters(f));
    f.btOk1Click();
    // The counters are written after btOk1Click, so the tests start from these values whatever
    // that call sets. Steps count from 1 and trials from 0: with 55 to 165 ms there are 165 / 55 =
    // 3 steps, and the next answer is the first one of step 1.
    f.state.SeriesEnd = 1;
    f.state.ExposureStep = 1;
    f.state.TrialNo = 0;
    // The black fill is the background against which verdict() tells the cell from its
    // surroundings.
    TCanvas& canvas = f.pbGraph->Canvas();
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, f.pbGraph->Width(), f.pbGraph->Height());
    f.gbMenu3->hide();
    // Both buttons start disabled so that readyAfterAnswer can see the scoring enable them again.
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);
    f.gbMenu5->show();
}

} // namespace

class TestScoring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // The comparison reads the stimulus with the very casing the answer box
    // applies while the subject types: every symbol a stimulus can hold.
    void answerBoxCasingMatchesTheBox() {
        FormFixture fx;
        FormView& f = fx.f();
        // Codes 33 to 98 run from "!" to "b", 66 symbols. The box is cleared before each one, so
        // its text is that single symbol as the box shows it.
        for (int code = 33; code <= 98; ++code) {
            const char symbol = char(code);
            f.edMenu5->clear();
            QTest::keyClicks(f.edMenu5, QString(QChar(symbol)));
            // Written out, not taken from the casing helper: of these symbols
            // only "a" and "b" are letters that have a capital.
            const QString shown = symbol == 'a'   ? QStringLiteral("A")
                                  : symbol == 'b' ? QStringLiteral("B")
                                                  : QString(QChar(symbol));
            QCOMPARE(f.edMenu5->text(), shown);
            QCOMPARE(AsAnswerBoxShows(ShortString<9>(std::string(1, symbol))), shown);
        }
    }

    // Both sides are compared in the box's casing: "a#Yb" and a typed "a#yb" both become "A#YB"
    // and match, while "a#y" becomes "A#Y", which is one symbol short.
    void lowerCaseStimulusTypedIsRight_data() {
        QTest::addColumn<QString>("stimulus");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("with lower-case letters") << "a#Yb"
                                                 << "a#yb" << true;
        QTest::newRow("without lower-case letters") << "A#Y."
                                                    << "a#y." << true;
        QTest::newRow("with lower-case, one missing") << "a#Yb"
                                                      << "a#y" << false;
    }
    void lowerCaseStimulusTypedIsRight() {
        QFETCH(QString, stimulus);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        FormFixture fx;
        FormView& f = fx.f();
        enterAnswerState(fx);
        f.state.Stimulus = stimulus.toStdString();
        TestSupport::typeInto(f.edMenu5, typed);
        f.btOk5->click();
        // Row 0 is the first subject and column 1 the first step. One right answer of five gives
        // 0.2; a wrong one leaves the share at 0.
        QCOMPARE(f.state.ResultMatrix[0][1], right ? 1.0 / 5 : 0.0);
        // The casing is for the comparison only: the stored stimulus keeps its lower-case letters
        // after scoring.
        QCOMPARE(f.state.Stimulus, ShortString<9>(stimulus.toStdString()));
    }

    // Three right of five is three fifths added up, which in binary is not
    // the same number as 3 divided by 5.
    void shareIsARepeatedSum() {
        FormFixture fx;
        FormView& f = fx.f();
        enterAnswerState(fx);
        // Trials 0, 1 and 2 are answered rightly, 3 and 4 with an empty box. The stimulus is set
        // anew for each trial, since no exposure does it here.
        for (int t = 0; t < 5; ++t) {
            f.state.Stimulus = "4711";
            TestSupport::typeInto(f.edMenu5, t < 3 ? QStringLiteral("4711") : QString());
            f.btOk5->click();
        }
        const double sum = 1.0 / 5 + 1.0 / 5 + 1.0 / 5;
        QVERIFY(sum != 3.0 / 5); // the case tells the two ways apart
        QCOMPARE(f.state.ResultMatrix[0][1], sum);
        // The fifth answer fills the step, right or wrong, so the step goes from 1 to 2 and the
        // trial count starts over at 0.
        QCOMPARE(int(f.state.ExposureStep), 2);
        QCOMPARE(int(f.state.TrialNo), 0);
    }

    void verdict_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("right") << "0082" << kRight;
        QTest::newRow("wrong") << "0083" << kWrong;
        QTest::newRow("empty") << "" << kWrong;
    }
    void verdict() {
        QFETCH(QString, answer);
        QFETCH(QString, verdict);
        FormFixture fx;
        FormView& f = fx.f();
        fx.show(); // the paint box draws at its laid-out size once shown
        enterAnswerState(fx);
        // Window and symbol colours differ from each other and from black, so a single pixel tells
        // cell, glyph and background apart. They are set after enterAnswerState, hence the second
        // keepParameters.
        f.cgCv2.Color = QColor(0, 0, 200);
        f.cgCv3.Color = QColor(250, 250, 0);
        QVERIFY(TestSupport::keepParameters(f));
        f.state.Stimulus = "0082";
        TestSupport::typeInto(f.edMenu5, answer);
        f.btOk5->click();

        TCanvas& canvas = f.pbGraph->Canvas();
        // The canvas keeps the brush and font the scoring drew with. The measurements below rely
        // on that, so they have to come after the click.
        QCOMPARE(canvas.Brush.Color, f.cgCv2.Color);
        QCOMPARE(canvas.Font.Name, QStringLiteral("Courier"));
        QCOMPARE(canvas.Font.Color, f.cgCv3.Color);
        QVERIFY(canvas.Font.Bold);
        QCOMPARE(canvas.Font.Size, 21LL);
        QVERIFY(f.edMenu5->text().isEmpty());

        // The verdict's cell, in the window colour, is centred in the black
        // area; its width tells the two verdicts apart.
        const int tw = canvas.TextWidth(verdict);
        const int th = canvas.TextHeight(verdict);
        // Whole-number division, as for a 400 pixel area and a 99 pixel text: x is 150 and the
        // cell covers columns 150 to 248, so column 249 is black again.
        const int x = (f.pbGraph->Width() - tw) / 2;
        const int y = (f.pbGraph->Height() - th) / 2;
        const int bottom = y + th - 1; // below the capitals' glyphs
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x, bottom), f.cgCv2.Color);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x + tw - 1, bottom), f.cgCv2.Color);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x - 1, bottom), clBlack);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x + tw, bottom), clBlack);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x, y - 1), clBlack);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, x, y + th), clBlack);
        bool glyph = false;
        // Looks along the cell's middle row for one pixel of exactly the symbol colour, which
        // shows that text was drawn and not just an empty cell.
        for (int px = x; px < x + tw && !glyph; ++px)
            glyph = TestSupport::pixel(*f.pbGraph, px, y + th / 2) == f.cgCv3.Color;
        QVERIFY(glyph);
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 1, 1), clBlack);
    }

    // An answer that leaves the step open, or opens the next one, goes back
    // to "Провести опыт ?".
    void readyAfterAnswer_data() {
        // With five trials a step, TrialNo 0 becomes 1 within step 1, while TrialNo 4 is the fifth
        // answer and leads to step 2, trial 0.
        QTest::addColumn<int>("trialNo");
        QTest::addColumn<int>("expectedStep");
        QTest::addColumn<int>("expectedTrial");
        QTest::newRow("first answer of a step") << 0 << 1 << 1;
        QTest::newRow("last answer of a step") << 4 << 2 << 0;
    }
    void readyAfterAnswer() {
        QFETCH(int, trialNo);
        QFETCH(int, expectedStep);
        QFETCH(int, expectedTrial);
        FormFixture fx;
        FormView& f = fx.f();
        enterAnswerState(fx);
        f.state.TrialNo = std::int16_t(trialNo);
        f.state.Stimulus = "1234";
        TestSupport::typeInto(f.edMenu5, QStringLiteral("1234"));
        QTest::keyClick(f.edMenu5, Qt::Key_Return);
        QCOMPARE(int(f.state.ExposureStep), expectedStep);
        QCOMPARE(int(f.state.TrialNo), expectedTrial);
        // The window is not shown in this test, so isVisible would be false for every panel;
        // isVisibleTo tells whether a panel would appear along with the window.
        QVERIFY(f.gbMenu3->isVisibleTo(&f.window));
        QVERIFY(f.btOk3->isEnabled());
        QVERIFY(f.btClose3->isEnabled());
        QVERIFY(!f.gbMenu5->isVisibleTo(&f.window));
        QVERIFY(!f.gbMenu4->isVisibleTo(&f.window));
        QCOMPARE(f.state.SubjectNo, 0);
        // The recorder was last cleared at the start of enterAnswerState, so this covers the
        // parameter entry as well as the answer.
        QVERIFY(fx.recorder.messages.isEmpty());
    }

    // Which keys confirm an answer: Enter, whatever modifier is held.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("scores");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("letter") << int(Qt::Key_M) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, scores);
        FormFixture fx;
        FormView& f = fx.f();
        enterAnswerState(fx);
        f.state.Stimulus = "12";
        // The text is set directly, so the key under test is the only one pressed. As the answer
        // is right, a scored key shows in the share as well as in the trial count.
        f.edMenu5->setText(QStringLiteral("12"));
        QTest::keyClick(f.edMenu5, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(f.state.TrialNo), scores ? 1 : 0);
        QCOMPARE(f.state.ResultMatrix[0][1], scores ? 0.2 : 0.0);
        QCOMPARE(f.gbMenu5->isVisibleTo(&f.window), !scores);
    }

    // The handler itself: key code 13 scores, any other code does nothing.
    void keyCodes() {
        FormFixture fx;
        FormView& f = fx.f();
        enterAnswerState(fx);
        f.state.Stimulus = "12";
        for (int key : {0, 10, 12, 14, 27, 32, 77, int(Qt::Key_Return)})
            f.OnKeyDown(key);
        // None of the codes counted a trial, neither 12 and 14 on either side of 13 nor
        // Qt::Key_Return, whose value is not 13.
        QCOMPARE(int(f.state.TrialNo), 0);
        f.OnKeyDown(13);
        QCOMPARE(int(f.state.TrialNo), 1);
    }

    // The last answer of a subject or series: the panel, the message of the
    // key path, the counts.
    void endOfSubject_data() {
        // A group goes on to gbMenu4 until its 100th subject, an individual to gbMenu3 until the
        // second series; then gbMenu6 comes up. The message appears only for Enter, and only when
        // another subject of a group is to follow.
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("subjectNo");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("announced");
        QTest::newRow("group, first subject, Enter") << true << 0 << true << "gbMenu4" << true;
        QTest::newRow("group, first subject, button") << true << 0 << false << "gbMenu4" << false;
        QTest::newRow("group, 99th subject, Enter") << true << 98 << true << "gbMenu4" << true;
        QTest::newRow("group, 100th subject, Enter") << true << 99 << true << "gbMenu6" << false;
        QTest::newRow("group, 100th subject, button") << true << 99 << false << "gbMenu6" << false;
        QTest::newRow("individual, first series, Enter")
            << false << 0 << true << "gbMenu3" << false;
        QTest::newRow("individual, second series, Enter")
            << false << 1 << true << "gbMenu6" << false;
        QTest::newRow("individual, second series, button")
            << false << 1 << false << "gbMenu6" << false;
    }
    void endOfSubject() {
        QFETCH(bool, group);
        QFETCH(int, subjectNo);
        QFETCH(bool, byKey);
        QFETCH(QString, panel);
        QFETCH(bool, announced);
        FormFixture fx;
        FormView& f = fx.f();
        (group ? f.rbFoEx2 : f.rbFoEx1)->setChecked(true);
        enterAnswerState(fx, QStringLiteral("2"));
        f.state.SubjectNo = subjectNo;
        // Step 3 with trial 1 of two is the very last answer, so one key press or click ends the
        // subject.
        f.state.ExposureStep = 3; // the max step, 165 / 55
        f.state.TrialNo = 1;
        f.state.Stimulus = "5";
        fx.recorder.clear();
        QStringList panelsAtMessage;
        // Runs while the message is being given and notes which of the two panels is up at that
        // moment.
        fx.recorder.onMessage = [&](const QString& text) {
            if (text == kSubjectDone)
                for (QWidget* w : {f.gbMenu4, f.gbMenu5})
                    if (w->isVisibleTo(&f.window))
                        panelsAtMessage << w->objectName();
        };
        TestSupport::typeInto(f.edMenu5, QStringLiteral("5"));
        if (byKey)
            QTest::keyClick(f.edMenu5, Qt::Key_Return);
        else
            f.btOk5->click();

        QCOMPARE(f.state.SubjectNo, subjectNo + 1);
        // The share belongs to the subject who answered, so it is in the row of the old number.
        // Only the second of two trials was played here, which gives 1 / 2.
        QCOMPARE(f.state.ResultMatrix[std::size_t(subjectNo)][3], 0.5);
        // The step is left one past the maximum of 3, not set back to 1.
        QCOMPARE(int(f.state.ExposureStep), 4);
        QCOMPARE(int(f.state.TrialNo), 0);
        QCOMPARE(fx.recorder.messages.count(kSubjectDone), announced ? 1 : 0);
        // The box comes before the panel switch.
        if (announced)
            QCOMPARE(panelsAtMessage, QStringList{QStringLiteral("gbMenu5")});
        QVERIFY(!f.gbMenu5->isVisibleTo(&f.window));
        // Collecting all the visible panels and comparing the whole list also catches a second
        // panel left open beside the expected one.
        QStringList strip;
        for (QWidget* w : {f.gbMenu3, f.gbMenu4, f.gbMenu5, f.gbMenu6})
            if (w->isVisibleTo(&f.window))
                strip << w->objectName();
        QCOMPARE(strip, QStringList{panel});
    }
};

QTEST_MAIN(TestScoring)
#include "tst_scoring.moc"
