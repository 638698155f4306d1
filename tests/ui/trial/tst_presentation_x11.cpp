// Exposures on an X server with a simulated refresh (Xvfb -fakescreenfps 60):
// frame-locked ones end to end, checked by the server's completion events.
#include "TestSupport.h"

#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

#include <unistd.h>

class TestPresentationOnX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs the X11 platform");
    }
    void cleanup() { SetExposurePathRequest(ExposurePathRequest::Automatic); }

    // Xvfb presents on frames but its screen reports no refresh rate: left to
    // itself the program keeps to the timer.
    void withoutAReportedRateASeriesIsTimed() {
        TestSupport::FormFixture fx;
        fx.show();
        TfmForm& f = fx.f();
        QVERIFY(f.pbGraph->PresentOffered());
        QVERIFY(!f.pbGraph->ReportedRefresh());
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::Timed);
        QVERIFY(!f.pbGraph->FrameLocked());
    }

    void aHiddenWindowIsNeverFrameLocked() {
        TestSupport::FormFixture fx;
        SetExposurePathRequest(ExposurePathRequest::FrameLocked);
        ChooseExposurePath(fx.f());
        QCOMPARE(fx.f().state.Path, ExposurePath::Timed);
    }

    void frameLockedExposuresLastTheirWholeFrames_data() {
        QTest::addColumn<int>("step");
        // At 60 Hz; Xvfb's simulated frames come a little slower (about 16.7 ms),
        // so no row lies near a tie.
        QTest::addColumn<qint64>("frames");
        QTest::newRow("55 ms, 3 frames") << 1 << 3ll;
        QTest::newRow("110 ms, 7 frames") << 2 << 7ll;
        QTest::newRow("990 ms, 59 frames") << 18 << 59ll;
    }
    void frameLockedExposuresLastTheirWholeFrames() {
        QFETCH(int, step);
        QFETCH(qint64, frames);
        TestSupport::FormFixture fx;
        fx.show();
        TfmForm& f = fx.f();
        SetExposurePathRequest(ExposurePathRequest::FrameLocked);
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        QVERIFY(f.pbGraph->FrameLocked());
        const double period = f.state.FrameRate.periodMs();
        QVERIFY2(std::abs(period - 1000.0 / 60) < 0.3, qPrintable(QString::number(period)));

        BuildWindowRects(f);
        f.state.ExposureStep = std::int16_t(step);
        f.gbMenu3->setVisible(true);
        f.btOk3Click();
        QVERIFY(f.pbGraph->LastShownByServer());
        QVERIFY(f.tmExp->Enabled());
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QVERIFY(f.state.Exposures.size() == 1);
        const TrueExposure& e = f.state.Exposures.back();
        QCOMPARE(int(e.step), step);
        QCOMPARE(e.frames, frames);
        // The completion events tell the true length: the target frames, not
        // the nominal step, and not a frame more or less.
        QVERIFY2(std::abs(e.lengthMs - double(frames) * period) < period / 2,
                 qPrintable(QString::number(e.lengthMs)));
        QVERIFY(f.pbGraph->LastPresentedLength().has_value());
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        QVERIFY(f.pbGraph->TakeFrameLockFailure().isEmpty());
        // The blank is on screen and in the box's image.
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 100, 100), clBlack);
        QVERIFY(f.gbMenu5->isVisible());
    }

    // A blank that does not come within 100 ms of its frame ends frame lock:
    // the blank goes the timed way, the rest of the series is timed, and the
    // standard error output gets one line. Here the period the series believes
    // in is far too short, so the blank's frame is long after its due time.
    void aLateBlankEndsFrameLockForTheSeries() {
        TestSupport::FormFixture fx;
        fx.show();
        TfmForm& f = fx.f();
        SetExposurePathRequest(ExposurePathRequest::FrameLocked);
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        f.state.FrameRate = RefreshRate{1000, 1};
        f.pbGraph->SetFrameLocked(true, std::chrono::milliseconds(1));
        BuildWindowRects(f);
        f.state.ExposureStep = 1;

        QTemporaryFile log;
        QVERIFY(log.open());
        std::fflush(stderr);
        const int savedStderr = dup(STDERR_FILENO);
        dup2(log.handle(), STDERR_FILENO);
        f.btOk3Click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        std::fflush(stderr);
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);

        QCOMPARE(f.state.Path, ExposurePath::Timed);
        QVERIFY(!f.pbGraph->FrameLocked());
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 100, 100), clBlack);
        log.seek(0);
        const QStringList lines =
            QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("timed from now on")),
                 qPrintable(lines.first()));
        // The next trial of the series is timed: nothing is queued, nothing more is said.
        f.gbMenu5->setVisible(false);
        f.gbMenu3->setVisible(true);
        f.btOk3Click();
        QVERIFY(!f.pbGraph->FrameLocked());
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(f.state.Exposures.back().frames, 0);
    }
};

QTEST_MAIN(TestPresentationOnX11)
#include "tst_presentation_x11.moc"
