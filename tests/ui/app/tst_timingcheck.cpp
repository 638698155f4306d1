// The timing check's run through the window: every step in order through
// the exposure handlers, nothing scored, nothing said, input ignored.
#include "TestSupport.h"

#include "app/TimingCheck.h"
#include "trial/Presentation.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

Q_DECLARE_METATYPE(ExposurePathRequest)

class TestTimingCheckRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // One exposure of each step, 1 to 18, each ended by the timer; the answer
    // panel comes and goes but no answer is scored, even when the keyboard
    // confirms one, so no result, no trial count, no step advanced.
    void everyStepOnceAndNothingScored() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        fx.recorder.clear();
        std::vector<int> answerShown;
        const CheckRun run = RunCheckExposures(f.controller, 1, [&] {
            answerShown.push_back(f.gbMenu5->isVisible() && f.edMenu5->hasFocus());
            // A key held down, or a subject's habit: Enter in the answer box.
            QTest::keyClicks(f.edMenu5, QStringLiteral("12"));
            QTest::keyClick(f.edMenu5, Qt::Key_Return);
        });
        QVERIFY(run.completed);
        QCOMPARE(run.chosen, ExposurePath::Timed); // offscreen: through the toolkit
        QCOMPARE(f.state.Exposures.size(), 18u);
        for (int i = 0; i < 18; ++i) {
            QCOMPARE(int(f.state.Exposures[std::size_t(i)].step), i + 1);
            QCOMPARE(f.state.Exposures[std::size_t(i)].frames, 0);
        }
        QCOMPARE(answerShown, std::vector<int>(18, 1));
        QCOMPARE(f.state.TrialNo, 0);
        QCOMPARE(f.state.ExposureStep, 18);
        for (int step = 1; step <= 18; ++step)
            QCOMPARE(f.state.ResultMatrix[0][std::size_t(step)], 0.0);
        QCOMPARE(f.edMenu5->text(), QString());
        QCOMPARE(f.state.Flow, FlowState::Ready);
        QCOMPARE(fx.recorder.messages, QStringList());
    }

    void pathRequestedByTheEnvironment_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<ExposurePathRequest>("request");
        QTest::newRow("unset") << QByteArray() << ExposurePathRequest::Automatic;
        QTest::newRow("frame-locked")
            << QByteArray("frame-locked") << ExposurePathRequest::FrameLocked;
        QTest::newRow("timed") << QByteArray("timed") << ExposurePathRequest::Timed;
        QTest::newRow("anything else") << QByteArray("fast") << ExposurePathRequest::Automatic;
    }
    void pathRequestedByTheEnvironment() {
        QFETCH(QByteArray, value);
        QFETCH(ExposurePathRequest, request);
        if (value.isNull())
            qunsetenv("PERCEPTION_EXPOSURE_PATH");
        else
            qputenv("PERCEPTION_EXPOSURE_PATH", value);
        QCOMPARE(CheckPathRequest(), request);
        qunsetenv("PERCEPTION_EXPOSURE_PATH");
    }
};

QTEST_MAIN(TestTimingCheckRun)
#include "tst_timingcheck.moc"
