// The program's own account of each exposure against the X server's pixels:
// the timing check's exposures on the current display (Xorg, Xwayland, Xvfb),
// while a thread on a second connection reads one pixel of the stimulus
// window with GetImage as fast as the server answers. Per step: the
// program's median length, the pixels' median, and the largest difference
// of one exposure. Not a test; run it on the display to measure.
//
//   DISPLAY=:N [PERCEPTION_EXPOSURE_PATH=frame-locked] pixel_account [--trials N]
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

namespace {
using Clock = std::chrono::steady_clock;

// Polls one pixel of a window; the moments it turned lit and dark again.
class PixelWatch {
public:
    PixelWatch(xcb_window_t window, int x, int y) : m_window(window), m_x(x), m_y(y) {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "pixel_account: no second connection\n");
            std::exit(1);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~PixelWatch() {
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_c);
    }
    // The next exposure: lit after dark, then dark again (what was lit when
    // armed, such as the preview before the series, does not count).
    void arm() {
        m_lit = m_dark = 0;
        m_seenDark = false;
        m_armed = true;
    }
    bool done() const { return m_dark.load() != 0; }
    double lengthMs() const { return double(m_dark - m_lit) / 1e6; }
    double gapMs() const { return m_worstGap / 1e6; }

private:
    void run() {
        long long previous = 0;
        while (!m_stop) {
            const auto cookie = xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window,
                                              std::int16_t(m_x), std::int16_t(m_y), 1, 1, ~0u);
            auto* reply = xcb_get_image_reply(m_c, cookie, nullptr);
            const long long now = Clock::now().time_since_epoch().count();
            if (!reply)
                continue;
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
            std::free(reply);
            const bool lit = (pixel & 0xFFFFFFu) == 0xFFFFFFu;
            if (m_armed) {
                if (previous && m_lit && !m_dark)
                    m_worstGap = std::max(m_worstGap.load(), now - previous);
                if (!lit)
                    m_seenDark = true;
                if (lit && m_seenDark && !m_lit)
                    m_lit = now;
                else if (!lit && m_lit && !m_dark) {
                    m_dark = now;
                    m_armed = false;
                }
            }
            previous = now;
        }
    }
    xcb_connection_t* m_c;
    xcb_window_t m_window;
    int m_x, m_y;
    std::thread m_thread;
    std::atomic<bool> m_stop{false}, m_armed{false}, m_seenDark{false};
    std::atomic<long long> m_lit{0}, m_dark{0}, m_worstGap{0};
};
} // namespace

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
    PixelWatch watch(xcb_window_t(f.winId()), at.x(), at.y());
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
