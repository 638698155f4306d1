// Exposures on an X server with a simulated refresh (Xvfb -fakescreenfps 60):
// frame-locked ones end to end, checked by the server's completion events,
// and what each exposure's outcome says. One function runs on a refresh of
// one frame a second instead (-fakescreenfps 1), where every presentation
// is late.
#include "TestSupport.h"

#include "present/PicturePresenter.h"
#include "present/PresentQueue.h"
#include "present/PresentingConnection.h"
#include "present/ServerPicture.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>

#include <unistd.h>
#include <xcb/xcb.h>

Q_DECLARE_METATYPE(ExposureOutcome)

namespace {
// What shows the work area's pictures.
PicturePresenter& presenter(FormView& f) {
    return PicturePresenter::Of(*f.pbGraph);
}

// What the X server's frame buffer holds of the work area.
QImage onScreen(const TPaintBox& box) {
    const QPoint at = box.mapToGlobal(QPoint(0, 0));
    return box.screen()
        ->grabWindow(0, at.x(), at.y(), box.width(), box.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
// ... at a point of it.
QColor onScreen(const TPaintBox& box, int x, int y) {
    const QPoint at = box.mapToGlobal(QPoint(x, y));
    return box.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The standard error output of a stretch of the test, line by line.
class StderrLines {
public:
    StderrLines() {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrLines() { restore(); }
    QStringList lines() {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Back to "Провести опыт ?" as the scoring would leave it.
void nextTrial(FormView& f) {
    f.gbMenu5->setVisible(false);
    f.gbMenu3->setVisible(true);
}

void runTrial(FormView& f) {
    f.btOk3Click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 10000);
    nextTrial(f);
}

void frameLock(FormView& f) {
    f.controller.setExposurePathRequest(ExposurePathRequest::FrameLocked);
    ChooseExposurePath(f);
    QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
}
} // namespace

class TestPresentationOnX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs the X11 platform");
    }

    // Xvfb presents on frames but its screen reports no refresh rate: left to
    // itself the program keeps to the timer.
    void withoutAReportedRateASeriesIsTimed() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        QVERIFY(presenter(f).PresentOffered());
        QVERIFY(!presenter(f).ReportedRefresh());
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::Timed);
        QVERIFY(!presenter(f).FrameLocked());
    }

    void aHiddenWindowIsNeverFrameLocked() {
        TestSupport::FormFixture fx;
        fx.f().controller.setExposurePathRequest(ExposurePathRequest::FrameLocked);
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
        FormView& f = fx.f();
        f.controller.setExposurePathRequest(ExposurePathRequest::FrameLocked);
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        QVERIFY(presenter(f).FrameLocked());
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
        QVERIFY(presenter(f).LastPresentedLength().has_value());
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        QVERIFY(presenter(f).TakeFrameLockFailure().isEmpty());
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
        FormView& f = fx.f();
        f.controller.setExposurePathRequest(ExposurePathRequest::FrameLocked);
        ChooseExposurePath(f);
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
        f.state.FrameRate = RefreshRate{1000, 1};
        presenter(f).SetFrameLocked(true, std::chrono::milliseconds(1));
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
        QVERIFY(!presenter(f).FrameLocked());
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 100, 100), clBlack);
        // The exposure was queued on frames and is recorded so, late, with
        // the length from its onset's frame to the blank shown at once.
        const TrueExposure& first = f.state.Exposures.front();
        QCOMPARE(first.frames, 55ll);
        QCOMPARE(first.outcome, ExposureOutcome::Late);
        QVERIFY2(first.lengthMs >= 55 + 100 && first.lengthMs < 55 + 100 + 50,
                 qPrintable(QString::number(first.lengthMs)));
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
        QVERIFY(!presenter(f).FrameLocked());
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(f.state.Exposures.back().frames, 0);
    }

    // Both edges are queued when the trial starts: a client that stalls
    // right after the onset, until the blank's frame has long passed, still
    // has its blank on that frame, and the screen keeps it: nothing the
    // program does once it is back in its event loop (the repaints the onset
    // posted, the timer's event) shows the stimulus again.
    void aStalledClientStillHasItsBlankOnItsFrame() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        frameLock(f);
        BuildWindowRects(f);
        f.state.ExposureStep = 2; // 7 frames
        QColor afterStall;
        f.controller.setFaultInExposure([&f, &afterStall] {
            const std::uint64_t onset = presenter(f).LastPresentedFrames().first;
            QVERIFY(onset > 0);
            QCOMPARE(onScreen(*f.pbGraph, 88, 96), clWhite);
            while (presenter(f).CurrentFrame()->msc < onset + 7 + 3) {
            }
            afterStall = onScreen(*f.pbGraph, 88, 96);
        });
        f.btOk3Click();
        f.controller.setFaultInExposure({});
        QCOMPARE(afterStall, clBlack);
        QVERIFY(f.tmExp->Enabled());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        // Still inside the exposure as far as the program knows.
        f.pbGraph->repaint();
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        const auto [onset, blank] = presenter(f).LastPresentedFrames();
        QCOMPARE(blank - onset, 7ull);
        const TrueExposure& e = f.state.Exposures.back();
        QCOMPARE(e.frames, 7ll);
        QCOMPARE(e.outcome, ExposureOutcome::Ok);
        // Its true length, however long the program stalled.
        const double period = f.state.FrameRate.periodMs();
        QVERIFY2(std::abs(e.lengthMs - 7 * period) < period / 2,
                 qPrintable(QString::number(e.lengthMs)));
        QCOMPARE(f.state.Path, ExposurePath::FrameLocked);
    }

    // A pixmap stays in use from its presentation until the server lets go
    // of it: the presenter draws no new stimulus into one a presentation
    // still reads, since the server would show the new one in its place.
    void aPixmapIsReadUntilTheServerLetsGoOfIt() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        PresentingConnection connection;
        PresentQueue queue(connection);
        QVERIFY(queue.Offered());
        const auto picture = ServerPicture::Create(connection, *f.pbGraph, f.pbGraph->image());
        QVERIFY(picture);
        const auto frame = queue.CurrentFrame(picture->Window(), std::chrono::steady_clock::now() +
                                                                     std::chrono::seconds(1));
        QVERIFY(frame);
        QVERIFY(!queue.Reading(picture->Pixmap()));
        const auto queued =
            queue.Queue(*picture, *f.pbGraph, f.pbGraph->image().rect(), frame->msc + 20);
        QVERIFY(queued && queue.Taken(*queued));
        QVERIFY(queue.Reading(picture->Pixmap()));
        QVERIFY(queue.Await(*queued, std::chrono::steady_clock::now() + std::chrono::seconds(2)));
        QTRY_VERIFY(!queue.Reading(picture->Pixmap()));
    }

    // The screen keeps the stimulus through a repaint during the exposure,
    // timed and frame locked, and the blank comes as ever.
    void aRepaintDuringTheExposureKeepsTheStimulus_data() {
        QTest::addColumn<bool>("frameLocked");
        QTest::newRow("timed") << false;
        QTest::newRow("frame locked") << true;
    }
    void aRepaintDuringTheExposureKeepsTheStimulus() {
        QFETCH(bool, frameLocked);
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        if (frameLocked)
            frameLock(f);
        BuildWindowRects(f);
        f.state.ExposureStep = 18;
        f.btOk3Click();
        const QImage stimulus = f.pbGraph->image();
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clWhite); // the window, cgCv1
        QCOMPARE(onScreen(*f.pbGraph), stimulus);
        f.pbGraph->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(f.pbGraph->image(), stimulus);
        QCOMPARE(onScreen(*f.pbGraph), stimulus);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::WindowNotVisible);
    }

    // Unmapped, or fully covered on this server without a compositor: the
    // exposure is marked as seen by nobody, and only that one.
    void anExposureNobodyCouldSee_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("unmapped before") << QStringLiteral("unmapped");
        QTest::newRow("unmapped during the exposure") << QStringLiteral("unmapped later");
        QTest::newRow("fully covered") << QStringLiteral("covered");
    }
    void anExposureNobodyCouldSee() {
        QFETCH(QString, how);
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        BuildWindowRects(f);
        f.state.ExposureStep = 1;
        runTrial(f);
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::WindowNotVisible);

        QWidget cover;
        cover.setWindowFlags(Qt::ToolTip | Qt::X11BypassWindowManagerHint);
        cover.setAutoFillBackground(true);
        if (how == u"unmapped") {
            f.window.hide();
            QTRY_VERIFY(!f.window.windowHandle()->isExposed());
        } else if (how == u"covered") {
            cover.setGeometry(f.window.frameGeometry().adjusted(-10, -10, 10, 10));
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            QTRY_VERIFY(presenter(f).FullyObscured());
        }
        f.btOk3Click();
        if (how == u"unmapped later")
            f.window.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(f.state.Exposures.back().outcome, ExposureOutcome::WindowNotVisible);

        cover.hide();
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QTRY_VERIFY(!presenter(f).FullyObscured());
        nextTrial(f);
        runTrial(f);
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::WindowNotVisible);
    }

    // One frame a second while the series believes in 60: the stimulus is
    // given up on as late, yet followed until the server presents it, so it
    // is on screen once, at its frame; the blank is given up on too and
    // shown at once. The exposure is marked late, the series goes on timed,
    // and the standard error output has one line.
    void aPresentationGivenUpOnIsFollowedUntilItLands() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        // The program cannot time frames this slow itself.
        if (presenter(f).MeasureFramePeriod())
            QSKIP("needs a refresh of one frame a second (Xvfb -fakescreenfps 1)");
        QVERIFY(presenter(f).PresentOffered());
        f.state.Path = ExposurePath::FrameLocked;
        f.state.FrameRate = RefreshRate{60, 1};
        presenter(f).SetFrameLocked(true, std::chrono::microseconds(16'667));
        BuildWindowRects(f);
        f.state.ExposureStep = 1; // 3 frames at 60 Hz

        StderrLines log;
        f.btOk3Click();
        // Landed: its frame is known, and the screen shows it.
        QVERIFY(presenter(f).LastPresentedFrames().first > 0);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clWhite);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        QCOMPARE(f.state.Exposures.back().outcome, ExposureOutcome::Late);
        QCOMPARE(f.state.Path, ExposurePath::Timed);
        // The next trial waits for the blank given up on, then is timed.
        nextTrial(f);
        runTrial(f);
        QCOMPARE(f.state.Exposures.size(), std::size_t(2));
        QCOMPARE(f.state.Exposures.back().frames, 0ll);
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::WindowNotVisible);
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("timed from now on")),
                 qPrintable(lines.first()));
    }

    // One frame a second while the series believes in 60, and an exposure
    // of 7 frames: its blank is given up on and still to come seven seconds
    // after the onset. The next trial waits for it no longer than 3 s in all;
    // then the presenting connection is made anew and that trial is late, and
    // the old blank never lands on a newer stimulus.
    void aWaitPastItsBoundDropsTheConnection() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        if (presenter(f).MeasureFramePeriod())
            QSKIP("needs a refresh of one frame a second (Xvfb -fakescreenfps 1)");
        f.state.Path = ExposurePath::FrameLocked;
        f.state.FrameRate = RefreshRate{60, 1};
        presenter(f).SetFrameLocked(true, std::chrono::microseconds(16'667));
        BuildWindowRects(f);
        f.state.ExposureStep = 2; // 7 frames at 60 Hz

        StderrLines log;
        f.btOk3Click();
        const std::uint64_t onset = presenter(f).LastPresentedFrames().first;
        QVERIFY(onset > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(f.state.Exposures.back().outcome, ExposureOutcome::Late);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);

        nextTrial(f);
        QElapsedTimer started;
        started.start();
        f.btOk3Click();
        const qint64 waited = started.elapsed();
        QVERIFY2(waited < 3000 + 500, qPrintable(QString::number(waited)));
        QVERIFY(presenter(f).Connection());
        // Late from its onset on, whatever its blank does.
        QVERIFY(presenter(f).ExposureSeen().late);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(f.state.Exposures.back().outcome, ExposureOutcome::Late);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);

        // A stimulus on screen past the old blank's frame stays there.
        nextTrial(f);
        f.state.ExposureStep = 18;
        QColor pastItsFrame;
        f.controller.setFaultInExposure([&] {
            QCOMPARE(onScreen(*f.pbGraph, 88, 96), clWhite);
            while (presenter(f).CurrentFrame()->msc <= onset + 7) {
            }
            pastItsFrame = onScreen(*f.pbGraph, 88, 96);
        });
        f.btOk3Click();
        f.controller.setFaultInExposure({});
        QCOMPARE(pastItsFrame, clWhite);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QCOMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::DisplayConnectionLost);
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("timed from now on")),
                 qPrintable(lines.first()));
    }

    // Last: the connection pictures go through is shut down by the server
    // for the rest of this run. The exposure then under way is marked, the
    // series goes on through the toolkit, timed, with one line on the
    // standard error output.
    void aLostConnectionIsMarkedAndTheSeriesGoesOn() {
        TestSupport::FormFixture fx;
        fx.show();
        FormView& f = fx.f();
        frameLock(f);
        BuildWindowRects(f);
        f.state.ExposureStep = 1;
        runTrial(f);
        QVERIFY(f.pbGraph->LastShownByServer());
        QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::DisplayConnectionLost);

        xcb_connection_t* pictures = presenter(f).Connection();
        QVERIFY(pictures);
        xcb_connection_t* toolkit =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        // A resource of that connection names it to the server.
        const xcb_pixmap_t its = xcb_generate_id(pictures);
        xcb_create_pixmap(pictures, 24, its,
                          xcb_setup_roots_iterator(xcb_get_setup(pictures)).data->root, 1, 1);
        std::free(xcb_get_input_focus_reply(pictures, xcb_get_input_focus(pictures), nullptr));
        xcb_kill_client(toolkit, its);
        std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));

        StderrLines log;
        f.btOk3Click();
        QCOMPARE(TestSupport::pixel(*f.pbGraph, 88, 96), clWhite);
        QTRY_COMPARE(onScreen(*f.pbGraph, 88, 96), clWhite);
        QTRY_VERIFY_WITH_TIMEOUT(!f.tmExp->Enabled(), 5000);
        QVERIFY(presenter(f).ConnectionFailed());
        QCOMPARE(f.state.Exposures.back().outcome, ExposureOutcome::DisplayConnectionLost);
        QCOMPARE(f.state.Path, ExposurePath::Timed);
        QTRY_COMPARE(onScreen(*f.pbGraph, 88, 96), clBlack);
        for (int trial = 0; trial < 2; ++trial) {
            nextTrial(f);
            runTrial(f);
            QVERIFY(!f.pbGraph->LastShownByServer());
            QCOMPARE(f.state.Exposures.back().frames, 0ll);
            QVERIFY(f.state.Exposures.back().outcome != ExposureOutcome::DisplayConnectionLost);
        }
        QCOMPARE(f.state.Exposures.size(), std::size_t(4));
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("X connection")), qPrintable(lines.first()));
    }
};

QTEST_MAIN(TestPresentationOnX11)
#include "tst_presentation_x11.moc"
