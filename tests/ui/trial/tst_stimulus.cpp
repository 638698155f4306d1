/*
 * Checks which window rectangles the ticked boxes give and which symbol strings successive trials
 * produce, each against fixed expected values. Each test, and each data row of one, builds its own
 * FormFixture. Where a test changes a control, it calls keepParameters before building or
 * generating, then reads the outcome from the form's state rather than from the screen.
 */
#include "TestSupport.h"
#include "TestTexts.h"
#include "trial/Stimulus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace TestTexts;

class TestStimulus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    void windowsAtDesignSize_data() { addDesignWindowRows(); }
    void windowsAtDesignSize() {
        QFETCH(int, box);
        QFETCH(TRect, rect);
        // the form's own paint box, only this box checked
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        QCheckBox* boxes[] = {f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5};
        // Sets all five boxes, not just the wanted one, so a box ticked by default is cleared; box
        // counts from 1, so box 3 ticks boxes[2].
        for (int i = 0; i < 5; ++i)
            boxes[i]->setChecked(i + 1 == box);
        QVERIFY(TestSupport::keepParameters(f));
        BuildWindowRects(f);
        QCOMPARE(f.state.WindowCount, std::int16_t(1));
        QCOMPARE(f.state.WindowRects[1], rect);
    }

    void windowsInCheckBoxOrder() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        BuildWindowRects(f);
        QCOMPARE(f.state.WindowCount, std::int16_t(1));
        QCOMPARE(f.state.WindowRects[1], (TRect{86, 94, 259, 283}));

        // With box 3 cleared, boxes 2 and 5 remain and must fill entries 1 and 2 in that order,
        // the rectangles meeting at y = 188.
        f.ckbPaEx3->setChecked(false);
        f.ckbPaEx2->setChecked(true);
        f.ckbPaEx5->setChecked(true);
        QVERIFY(TestSupport::keepParameters(f));
        BuildWindowRects(f);
        QCOMPARE(f.state.WindowCount, std::int16_t(2));
        QCOMPARE(f.state.WindowRects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(f.state.WindowRects[2], (TRect{172, 188, 345, 377}));

        // no box: count 0, entries left as they were
        // The panel refuses no window at all; the windows of a series are
        // what it kept.
        f.state.Params.windows = {false, false, false, false, false};
        BuildWindowRects(f);
        QCOMPARE(f.state.WindowCount, std::int16_t(0));
        QCOMPARE(f.state.WindowRects[1], (TRect{172, 0, 345, 188}));
        QCOMPARE(f.state.WindowRects[2], (TRect{172, 188, 345, 377}));
    }

    void firstDigitStimuliWithAWindowDrawnPerTrial() {
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        QCOMPARE(f.state.RandomState, 0u);
        const char* expected[] = {"0082", "6313", "0408", "2937", "6873"};
        for (const char* stimulus : expected) {
            // The expected strings form one sequence from a zero state: each stimulus is followed
            // by a window draw, the order btOk3Click uses, so dropping or swapping a draw would
            // test a different sequence.
            GenerateStimulus(f);
            QCOMPARE(f.state.Stimulus.str(), std::string(stimulus));
            QCOMPARE(NextRandom(f, 1), 0u); // the one window of the defaults
        }
    }

    void firstStimulusOfEachSymbolSet_data() { addFirstStimulusRows(); }
    void firstStimulusOfEachSymbolSet() {
        QFETCH(QString, symbolSet);
        QFETCH(QByteArray, stimulus);
        TestSupport::FormFixture fixture;
        FormView& f = fixture.f();
        f.cbPaEx5->setEditText(symbolSet);
        QVERIFY(TestSupport::keepParameters(f));
        GenerateStimulus(f);
        QCOMPARE(QByteArray::fromStdString(f.state.Stimulus.str()), stimulus);
    }
};

QTEST_MAIN(TestStimulus)
#include "tst_stimulus.moc"
