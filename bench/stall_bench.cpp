// Frame-locked exposures of a program that stalls between the onset and its
// event loop, judged by the X server's pixels: for each trial the program
// stops, right after its onset, until at least one frame after the blank's
// target frame (1 to 5 frames, in turn), then carries on. A thread on a
// connection of its own reads one pixel of the stimulus window with GetImage
// as fast as the server answers. Per trial: whether the stimulus came back
// after the blank (a repaint over it), the program's length against the
// pixels'. Not a test; run it on an Xvfb with a simulated refresh:
//
//   Xvfb :N -fakescreenfps 60 & DISPLAY=:N stall_bench [--trials 20]
#include "PixelWatch.h"
#include "Statistics.h"

#include "app/TfmForm.h"
#include "flow/ExperimentController.h"
#include "flow/FlowState.h"
#include "platform/DotFormat.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "platform/QtDisplay.h"
#include "platform/Timer.h"
#include "present/PicturePresenter.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"
#include "trial/WorkArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// Whether the pixel is lit; a read the server does not answer counts as dark.
bool litPixel(xcb_connection_t* c, xcb_window_t window, int x, int y) {
    return bench::PixelLit(c, window, x, y).value_or(false);
}

void processFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

int main(int argc, char** argv) {
    int trials = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--trials"))
            trials = std::max(1, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    WindowOptions options;
    options.seams.message = [](const QString&) {};
    options.experiment.path = ExposurePathRequest::FrameLocked;
    options.experiment.journal = false;
    const auto form = TfmForm::Create(std::move(options));
    TfmForm& f = *form;
    ExperimentController& controller = f.controller();
    ExperimentState& state = controller.state();
    TPaintBox& box = f.workArea().box();
    f.show();
    QElapsedTimer clock;
    clock.start();
    while (!(f.windowHandle() && f.windowHandle()->isExposed()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    processFor(300);
    controller.ChooseExposurePath();
    PicturePresenter& presenter = PicturePresenter::Of(box);
    if (state.Path != ExposurePath::FrameLocked) {
        std::fprintf(stderr, "stall_bench: no frame lock here (Xvfb -fakescreenfps 60?)\n");
        return 1;
    }
    BuildWindowRects(state, box.Width(), box.Height());
    const double period = state.FrameRate.periodMs();
    // A pixel well inside the centre window, in the top-level window's coordinates.
    const QPoint at = box.mapTo(&f, QPoint(120, 120));
    const auto window = xcb_window_t(f.winId());
    xcb_connection_t* look = QtDisplay::Connect();
    bench::PixelWatch watch("stall_bench", window, at.x(), at.y());
    DotPrint(stdout, "stall_bench: %s, %d trials, frame-locked at %.3f Hz\n",
             QtDisplay::Name().constData(), trials, state.FrameRate.hertz());
    DotPrint(stdout, "%5s %4s %6s %7s %11s %11s %9s %9s %s\n", "trial", "step", "frames", "stall",
             "program ms", "pixels ms", "diff", "gap ms", "outcome / screen");
    int repainted = 0, blackAfterStall = 0, unseen = 0, outside = 0;
    std::vector<double> diffs;
    for (int trial = 0; trial < trials; ++trial) {
        controller.EnterState(FlowState::Ready);
        processFor(50);
        state.ExposureStep = std::int16_t(1 + trial % 3);
        const int past = 1 + trial % 5; // frames past the blank's target frame
        bool darkAfterStall = false;
        std::uint64_t stalledTo = 0;
        controller.setFaultInExposure([&] {
            const auto [onset, unused] = presenter.LastPresentedFrames();
            const std::uint64_t frames =
                std::uint64_t(TargetFrames(ExposureInterval(state.ExposureStep), state.FrameRate));
            stalledTo = onset + frames + std::uint64_t(past);
            while (true) {
                const auto frame = presenter.CurrentFrame();
                if (!frame || frame->msc >= stalledTo)
                    break;
            }
            darkAfterStall = !litPixel(look, window, at.x(), at.y());
        });
        watch.arm();
        controller.trialAsked();
        controller.setFaultInExposure({});
        clock.restart();
        while (controller.timer().Enabled() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Time for any repaint to come, and to be seen.
        processFor(100);
        const bool darkAfterLoop = !litPixel(look, window, at.x(), at.y());
        const TrueExposure& e = state.Exposures.back();
        const bool again = watch.relit() || !darkAfterLoop;
        repainted += again ? 1 : 0;
        blackAfterStall += darkAfterStall ? 1 : 0;
        double diff = 0;
        if (watch.done()) {
            diff = e.lengthMs - watch.lengthMs();
            diffs.push_back(diff);
            if (std::abs(diff) >= period / 2)
                ++outside;
        } else {
            ++unseen;
        }
        DotPrint(stdout, "%5d %4d %6lld %+7d %11.3f %11.3f %+9.3f %9.3f %s, %s%s\n", trial + 1,
                 int(e.step), static_cast<long long>(e.frames), past, e.lengthMs,
                 watch.done() ? watch.lengthMs() : 0.0, diff, watch.gapMs(),
                 std::string(OutcomeText(e.outcome)).c_str(),
                 darkAfterStall ? "blank after the stall" : "STIMULUS after the stall",
                 again ? ", STIMULUS AGAIN after the blank" : "");
    }
    const bench::ErrorFigures figures = bench::ErrorFiguresOf(diffs);
    DotPrint(stdout,
             "repainted over the blank: %d of %d; the blank on screen after the stall: %d of %d\n",
             repainted, trials, blackAfterStall, trials);
    DotPrint(stdout,
             "length_ms - pixels: median %+.3f ms, p95 %.3f ms, worst %+.3f ms (%zu seen); "
             "%d beyond half a frame (%.3f ms)%s\n",
             figures.median, figures.p95, figures.worst, figures.n, outside, period / 2,
             unseen ? "; some exposures were not seen" : "");
    const bool met = repainted == 0 && outside == 0 && unseen == 0 && blackAfterStall == trials;
    DotPrint(stdout, "target %s\n", met ? "met" : "NOT MET");
    xcb_disconnect(look);
    f.close();
    return met ? 0 : 1;
}
