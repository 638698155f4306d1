/*
 * Runs the program and a minimal Present client by turns on an Xvfb with a simulated refresh and
 * compares them. A program trial starts an exposure, waits for the timer's handler and then for
 * the photodiode, and sets the length by the completion events against the one seen in the frame
 * buffer; a floor trial of the same step follows directly. A phase gathers these per step into
 * medians, spreads and missed frames, and the verdicts of the idle and the loaded phase become the
 * exit status. The program's timer handler is wrapped while a phase runs.
 */
#include "FrameLockedPhase.h"

#include "Cpus.h"
#include "FloorPresenters.h"
#include "Photodiodes.h"
#include "ProgramOnXvfb.h"
#include "ScreenFile.h"
#include "Statistics.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"
#include "platform/EventQueue.h"
#include "platform/PaintBox.h"
#include "platform/Timer.h"
#include "present/PicturePresenter.h"
#include "trial/FrameLock.h"
#include "trial/Presentation.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Trials run before the table starts; their results are dropped, though a missed frame among them
// still prints its line.
constexpr int kWarmUpTrials = 3;

struct FrameTrial {
    std::int64_t frames = 0;
    double completionMs = 0; // as the completion events tell
    double photodiodeMs = 0; // as the first pixel showed it
    double skewMs = 0;       // the larger of the two edges' spread between the pixels
    bool skewClean = true;   // the photodiode polled without a gap over 50 us meanwhile
    bool missed = false;
};

// One phase over steps 1 to lastStep. True only when the lengths agree at each step, the edges
// stay together and the program missed no frame; the comparison with the floor is printed but does
// not count.
bool runFrameLockedPhase(TfmForm& f, TwoPointPhotodiode& diode, FramePresenter& floor,
                         const char* title, int trials, int lastStep) {
    QEventLoop* waiting = nullptr;
    auto handler = f.controller().timer().OnTimer;
    // The program's own handler runs first, so its work for the trial is done by the time the loop
    // quits. Outside a wait the pointer is null and the wrapper only passes the call on.
    f.controller().timer().OnTimer = [&waiting, handler] {
        handler();
        if (waiting)
            waiting->quit();
    };
    const double period = f.controller().state().FrameRate.periodMs();
    const auto trial = [&](int step) {
        f.controller().state().ExposureStep = std::int16_t(step);
        // Taken before the click, so that a sighting made while the event loop still runs is not
        // overlooked.
        const unsigned before = diode.count();
        QEventLoop loop;
        waiting = &loop;
        f.btOk3Click();
        // With the timer already off, no handler call would be due to end the loop.
        if (f.controller().timer().Enabled())
            loop.exec();
        waiting = nullptr;
        if (f.controller().state().Path != ExposurePath::FrameLocked)
            fail("the frame-locked path was left");
        // The photodiode counts on its own thread and may be later than the timer. It stores the
        // sighting before it raises the count, so last() has an entry once the count has moved.
        const auto giveUp = Clock::now() + std::chrono::seconds(2);
        while (diode.count() == before) {
            if (Clock::now() > giveUp)
                fail("the photodiode saw no frame-locked exposure");
            QCoreApplication::processEvents();
        }
        f.controller().EnterState(FlowState::Ready);
        DrainEventQueue(15);
        const TwoPointSighting seen = diode.last();
        FrameTrial t;
        t.frames = f.controller().state().Exposures.back().frames;
        t.completionMs = f.controller().state().Exposures.back().lengthMs;
        t.photodiodeMs = seen.blank[0] - seen.onset[0];
        // Onsets at 10.00 and 10.03 ms and blanks at 26.70 and 26.68 ms give spreads of 0.03 and
        // 0.02, so the skew is 0.03 ms.
        t.skewMs = std::max(std::abs(seen.onset[0] - seen.onset[1]),
                            std::abs(seen.blank[0] - seen.blank[1]));
        // The gaps are in ms, so 0.05 is 50 us; after a longer pause the spread may come from the
        // polling and not from the screen.
        t.skewClean = std::max(seen.onsetGap, seen.blankGap) <= 0.05;
        t.missed = MissedFrame({std::int16_t(step), t.frames, t.completionMs},
                               f.controller().state().FrameRate);
        if (t.missed) {
            const auto [onsetMsc, blankMsc] = f.workArea().presenter().LastPresentedFrames();
            DotPrint(stdout,
                     "  missed: step %d, %lld frames targeted, the blank came %lld frames after "
                     "the onset, %.3f ms by the completions, %.3f ms by the photodiode\n",
                     step, static_cast<long long>(t.frames),
                     static_cast<long long>(blankMsc - onsetMsc), t.completionMs, t.photodiodeMs);
        }
        return t;
    };
    // The floor, right after each of the program's trials.
    const auto floorTrial = [&](int step) {
        // The target comes from the same step and frame rate as the program's trial, so both face
        // the same task.
        const std::int64_t frames =
            TargetFrames(ExposureMsOf(step), f.controller().state().FrameRate);
        const FramePresenter::Shown shown = floor.present(frames);
        // Either sign is enough: a frame count off the target, or a length that MissedFrame
        // rejects.
        const bool missed = shown.frames != std::uint64_t(frames) ||
                            MissedFrame({std::int16_t(step), frames, shown.lengthMs},
                                        f.controller().state().FrameRate);
        if (missed)
            DotPrint(stdout,
                     "  floor missed: step %d, %lld frames targeted, the blank came %llu frames "
                     "after the onset, %.3f ms by the completions\n",
                     step, static_cast<long long>(frames),
                     static_cast<unsigned long long>(shown.frames), shown.lengthMs);
        DrainEventQueue(15);
        return missed;
    };
    DotPrint(stdout,
             "\n%s: %d trials per step each for the program and the floor, interleaved, "
             "%.3f Hz (%.3f ms a frame)\n",
             title, trials, f.controller().state().FrameRate.hertz(), period);
    for (int i = 0; i < kWarmUpTrials; ++i) {
        trial(1);
        floorTrial(1);
    }
    DotPrint(stdout,
             "lengths in ms, medians; skew: the largest spread of an edge between two pixels\n"
             "%4s %6s %6s %11s %11s %11s %9s %6s %6s\n",
             "step", "ms", "frames", "completion", "photodiode", "difference", "skew", "missed",
             "floor");
    bool agree = true;
    std::size_t missed = 0, floorMissed = 0, total = 0, uncertainSkews = 0;
    double worstSkew = 0;
    for (int step = 1; step <= lastStep; ++step) {
        std::vector<double> completion, photodiode, difference;
        std::size_t stepMissed = 0, stepFloorMissed = 0;
        double stepSkew = 0;
        std::int64_t frames = 0;
        for (int n = 0; n < trials; ++n) {
            const FrameTrial t = trial(step);
            frames = t.frames;
            completion.push_back(t.completionMs);
            photodiode.push_back(t.photodiodeMs);
            // Positive when the completion events tell a longer exposure than the pixel showed.
            difference.push_back(t.completionMs - t.photodiodeMs);
            stepMissed += t.missed;
            stepFloorMissed += floorTrial(step);
            // Only the spread is left out for an uncertain sighting; its lengths and missed frame
            // still count.
            if (t.skewClean)
                stepSkew = std::max(stepSkew, t.skewMs);
            else
                ++uncertainSkews;
        }
        const double medianDifference = Median(difference);
        DotPrint(stdout, "%4d %6d %6lld %11.3f %11.3f %+11.3f %9.3f %6zu %6zu\n", step,
                 ExposureMsOf(step), static_cast<long long>(frames), Median(completion),
                 Median(photodiode), medianDifference, stepSkew, stepMissed, stepFloorMissed);
        std::fflush(stdout);
        // One step outside the limit settles it for the phase: a median of -0.25 ms fails, and
        // later steps cannot make up for it.
        agree = agree && std::abs(medianDifference) <= 0.2;
        missed += stepMissed;
        floorMissed += stepFloorMissed;
        total += std::size_t(trials);
        worstSkew = std::max(worstSkew, stepSkew);
    }
    // The wrapper refers to a local variable of this function, so it must be gone from the timer
    // before the return.
    f.controller().timer().OnTimer = handler;
    DotPrint(stdout,
             "missed frames: %zu of %zu exposures; largest spread of an edge between the two "
             "pixels %.3f ms (%zu exposures left out, the photodiode paused over 50 us during "
             "an edge); photodiode's largest polling gap %.3f ms\n",
             missed, total, worstSkew, uncertainSkews, diode.largestGapMs());
    const bool met = agree && worstSkew <= 0.1;
    DotPrint(stdout,
             "  completion and photodiode lengths agree within 0.2 ms (median) at every step: "
             "%s\n  each edge in one piece (two pixels within 0.1 ms): %s\n",
             agree ? "met" : "NOT met", worstSkew <= 0.1 ? "met" : "NOT met");
    DotPrint(stdout, "  missed frames: program %zu of %zu, floor %zu of %zu: %s\n", missed, total,
             floorMissed, total, missed == 0 ? "met" : "NOT met");
    DotPrint(stdout, "  never more than the floor: %s\n",
             missed <= floorMissed ? "met" : "NOT met");
    return met && missed == 0;
}

} // namespace

// Locals are destroyed in reverse order, so the photodiode's thread is joined before the frame
// buffer object and the program go. With neither phase asked for, the result is 0.
int runFrameLocked(int& argc, char** argv, int fps, int trials, int lastStep,
                   const std::vector<int>& cpus, std::optional<int> diodeCpu, bool idle,
                   bool loaded) {
    ProgramOnXvfb program(argc, argv, fps);
    TfmForm& f = *program.form;
    const TRect r = program.window();
    // Global coordinates, because the frame buffer is addressed by screen position. Right and
    // Bottom lie one past the last pixel: for a window from 0 to 200 the points are at 3 and 196,
    // each three pixels in from its edge.
    const QPoint a = f.workArea().box().mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    const QPoint b = f.workArea().box().mapToGlobal(QPoint(r.Right - 4, r.Bottom - 4));
    f.controller().setExposurePathRequest(ExposurePathRequest::FrameLocked);
    f.controller().ChooseExposurePath();
    // The request alone is no guarantee, so the chosen path is checked here and again in each
    // trial.
    if (f.controller().state().Path != ExposurePath::FrameLocked)
        fail("the X server does not present on frames");
    FrameBuffer fb;
    fb.map(program.xvfb.frameBufferFile());
    TwoPointPhotodiode diode(fb.at(a.x(), a.y()), fb.at(b.x(), b.y()), 0xFFFFFFu, diodeCpu);
    // The floor's window, the size of the centre window, right of the program's.
    FramePresenter floor(program.display, f.frameGeometry().right() + 40, 100, r.Right - r.Left,
                         r.Bottom - r.Top);
    DotPrint(stdout,
             "exposure_bench: frame-locked on Xvfb %s with a simulated refresh of %d fps; "
             "photodiode on CPU %d at (%d, %d) and (%d, %d)\n",
             program.display.c_str(), fps, diodeCpu.value_or(-1), a.x(), a.y(), b.x(), b.y());
    bool met = true;
    if (idle)
        met = runFrameLockedPhase(f, diode, floor, "idle machine", trials, lastStep) && met;
    if (loaded) {
        // The load lives until the end of this block, where its destructor stops the threads; the
        // time limit holds even if that point is not reached.
        const CpuLoad load(cpus, 19, std::chrono::minutes(30));
        DrainEventQueue(500);
        char title[96];
        std::snprintf(title, sizeof title, "every core busy (%zu spinning threads at nice 19)",
                      cpus.size());
        // The phase stands left of the &&, so it runs even when the idle phase has missed its
        // targets.
        met = runFrameLockedPhase(f, diode, floor, title, trials, lastStep) && met;
    }
    DotPrint(stdout, "\nsummary: frame-locked at %d fps -> %s\n", fps,
             met ? "all targets met" : "targets NOT met");
    return met ? 0 : 1;
}

} // namespace bench
