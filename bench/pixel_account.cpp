// The program's own account of each exposure against the X server's pixels:
// the timing check's exposures on the current display (Xorg, Xwayland, Xvfb),
// while a thread on a second connection reads one pixel of the stimulus
// window with GetImage as fast as the server answers. Per step: the
// program's median length, the pixels' median, and the largest difference
// of one exposure. Not a test; run it on the display to measure.
//
//   DISPLAY=:N [PERCEPTION_EXPOSURE_PATH=frame-locked] pixel_account [--trials N]
#include "PixelWatch.h"
#include "Statistics.h"

#include "app/TfmForm.h"
#include "app/TimingCheck.h"
#include "platform/DotFormat.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "trial/Presentation.h"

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
#include <map>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    int trials = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--trials"))
            trials = std::max(1, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setFont(WindowFont());
    WindowOptions options;
    options.seams.message = [](const QString&) {};
    // PERCEPTION_EXPOSURE_PATH forces a path as for the check (Xvfb -fakescreenfps).
    options.experiment.path = CheckPathRequest();
    const auto form = TfmForm::Create(std::move(options));
    TfmForm& f = *form;
    f.show();
    QElapsedTimer clock;
    clock.start();
    while (!(f.windowHandle() && f.windowHandle()->isExposed()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (clock.elapsed() < 20300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A pixel well inside the centre window, in the top-level window's coordinates.
    const QPoint at = f.workArea().box().mapTo(&f, QPoint(120, 120));
    bench::PixelWatch watch("pixel_account", xcb_window_t(f.winId()), at.x(), at.y());
    std::map<int, std::vector<double>> own, pixels;
    std::map<int, double> worst;
    double largestGap = 0;
    bool lost = false;
    // Armed before each exposure: the hook runs after one ends, so the next is armed there.
    watch.arm();
    const CheckRun run = RunCheckExposures(f.controller(), trials, [&] {
        QElapsedTimer wait;
        wait.start();
        while (!watch.done() && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const TrueExposure& e = f.controller().state().Exposures.back();
        if (!watch.done()) {
            lost = true;
        } else {
            if (std::abs(e.lengthMs - watch.lengthMs()) > 1.0)
                DotPrint(stdout,
                         "  exposure %zu (step %d): the program %.3f ms, the pixels %.3f ms\n",
                         f.controller().state().Exposures.size(), int(e.step), e.lengthMs,
                         watch.lengthMs());
            own[e.step].push_back(e.lengthMs);
            pixels[e.step].push_back(watch.lengthMs());
            worst[e.step] = std::max(worst[e.step], std::abs(e.lengthMs - watch.lengthMs()));
            largestGap = std::max(largestGap, watch.gapMs());
        }
        watch.arm();
    });
    DotPrint(stdout, "pixel_account: %s, %d trials per step, %s at %.3f Hz\n",
             qgetenv("DISPLAY").constData(), trials,
             run.chosen == ExposurePath::FrameLocked ? "frame-locked" : "timed",
             f.controller().state().FrameRate.hertz());
    DotPrint(stdout, "%4s %7s %12s %12s %12s %12s\n", "step", "frames", "program ms", "pixels ms",
             "median diff", "worst diff");
    double worstAll = 0, worstMedian = 0;
    for (const auto& [step, lengths] : own) {
        const double m = bench::Median(lengths), p = bench::Median(pixels[step]);
        worstAll = std::max(worstAll, worst[step]);
        worstMedian = std::max(worstMedian, std::abs(m - p));
        std::int64_t frames = 0;
        for (const TrueExposure& e : f.controller().state().Exposures)
            if (e.step == step)
                frames = e.frames;
        DotPrint(stdout, "%4d %7lld %12.3f %12.3f %+12.3f %12.3f\n", step,
                 static_cast<long long>(frames), m, p, m - p, worst[step]);
    }
    DotPrint(stdout,
             "largest difference: %.3f ms per exposure, %.3f ms per step's median; the "
             "pixel's largest polling gap %.3f ms%s\n",
             worstAll, worstMedian, largestGap, lost ? "; some exposures were not seen" : "");
    f.close();
    return run.completed && !lost ? 0 : 1;
}
