// How long a stimulus is really on screen, as a person's eye would see it, and
// how close the program comes to what this machine allows at all.
//
// The benchmark starts an Xvfb whose screen is a memory-mapped XWD file, builds
// the program's real main window on it (X11 platform) and runs trials through the
// window's own handlers. A "virtual photodiode" thread polls one pixel in that
// file in a tight loop and takes, for every trial, the time from the first
// sample showing the lit colour to the first sample showing black again.
//
// Three presenters take turns, trial by trial, in the same run:
// - the program, with its precise timer;
// - the program with Qt's coarse timer, the baseline;
// - the floor: a minimal presenter of the benchmark's own, straight on xcb in a
//   window of its own (a filled rectangle, a round trip, an absolute sleep on
//   the monotonic clock with the last 0.3 ms spun, the black rectangle and a
//   round trip). What is left above it is the program's.
// Every exposure step 1..18 is measured several times by each, first on an
// idle machine, then with every core busy.
//
// The photodiode is the instrument, not the program: it gets a core of its own
// and nothing else runs there, so a busy machine delays the program (and the X
// server) but not the measurement. The load is one spinning thread pinned to
// each other core, run twice: at nice 19, other work in the background; then
// at nice 0, work as urgent as the program's own, with which the program and
// the X server share the processors a scheduler tick at a time.
//
// Its parts, under exposure/: the X server and its screen file (Xvfb,
// ScreenFile), the processors (Cpus), the photodiodes, the floors
// (FloorPresenters), the program's window (ProgramOnXvfb), the timed and the
// frame-locked phases (TimedPhase, FrameLockedPhase). Here: the options.

#include "exposure/AdaptiveSteps.h"
#include "exposure/Common.h"
#include "exposure/Cpus.h"
#include "exposure/FloorPresenters.h"
#include "exposure/FrameLockedPhase.h"
#include "exposure/Photodiodes.h"
#include "exposure/ProgramOnXvfb.h"
#include "exposure/ScreenFile.h"
#include "exposure/TimedPhase.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"
#include "platform/EventQueue.h"
#include "platform/PaintBox.h"
#include "platform/ThreadPriority.h"
#include "platform/Timer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace bench;

namespace {

int intOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// The simulated observer's answers in an adaptive run, the same every run.
constexpr unsigned long kAdaptiveSeed = 20270101;

bool flag(int argc, char** argv, const char* name) {
    return std::any_of(argv + 1, argv + argc, [&](const char* a) { return !std::strcmp(a, name); });
}

} // namespace

int main(int argc, char** argv) {
    if (flag(argc, argv, "--help")) {
        std::puts("usage: exposure_bench [--trials N] [--load-nice N] [--no-idle] [--no-load] "
                  "[--compare-raise] [--journal] [--random-order | --adaptive "
                  "[--adaptive-trials N]] [--frame-locked FPS [--last-step N]] [--diode-cpu N]");
        return 0;
    }
    const int trials = std::max(1, intOption(argc, argv, "--trials", 5));

    // The photodiode gets the last CPU to itself; everything else, the X server
    // included, runs on the others.
    std::vector<int> cpus = allowedCpus();
    std::optional<int> diodeCpu;
    if (cpus.size() > 1) {
        // Another CPU where the last one is taken (another benchmark's photodiode).
        const int asked = intOption(argc, argv, "--diode-cpu", cpus.back());
        const auto at = std::find(cpus.begin(), cpus.end(), asked);
        if (at == cpus.end())
            fail("--diode-cpu: not a CPU this process may run on");
        diodeCpu = asked;
        cpus.erase(at);
        pinCallingThread(cpus);
    } else {
        std::fputs("exposure_bench: one CPU only, the photodiode shares it\n", stderr);
    }

    if (const int fps = intOption(argc, argv, "--frame-locked", 0); fps > 0)
        return runFrameLocked(
            argc, argv, fps, trials,
            std::clamp(intOption(argc, argv, "--last-step", kMaxExposureStep), 1, kMaxExposureStep),
            cpus, diodeCpu, !flag(argc, argv, "--no-idle"), !flag(argc, argv, "--no-load"));

    ProgramOnXvfb program(argc, argv, 0);
    TfmForm& f = *program.form;
    const std::string& display = program.display;
    const TRect r = program.window();
    // Inside the window's outline, where only the window colour is drawn.
    const QPoint spot = f.workArea().box().mapToGlobal(QPoint(r.Left + 3, r.Top + 3));
    const std::uint32_t lit = 0xFFFFFFu;

    // The floor's window, the size of the centre window, right of the program's.
    const int floorX = f.frameGeometry().right() + 40;
    FloorPresenter floor(display, floorX, 100, r.Right - r.Left, r.Bottom - r.Top);
    const QPoint floorSpot(floorX + 3, 103);

    FrameBuffer fb;
    fb.map(program.xvfb.frameBufferFile());
    Photodiode diode(diodeCpu);
    Bench bench(f, diode, floor, fb.at(spot.x(), spot.y()), fb.at(floorSpot.x(), floorSpot.y()),
                lit);
    bench.randomOrder = flag(argc, argv, "--random-order");
    std::optional<AdaptiveSteps> adaptive;
    if (flag(argc, argv, "--adaptive")) {
        if (bench.randomOrder)
            fail("--adaptive and --random-order: one order at a time");
        // The window's parameters over every step, as an adaptive series.
        ExperimentParameters p = f.controller().state().Params;
        p.minExposureMs = ExposureMsOf(1);
        p.maxExposureMs = ExposureMsOf(kMaxExposureStep);
        p.method = ExposureMethod::Adaptive;
        p.adaptiveTrials =
            std::clamp(intOption(argc, argv, "--adaptive-trials", kDefaultAdaptiveTrials),
                       kMinAdaptiveTrials, kMaxAdaptiveTrials);
        adaptive.emplace(p, kAdaptiveSeed);
        bench.adaptive = &*adaptive;
    }
    // A first trial of each shows that the photodiode looks at the right pixels.
    for (Presenter p : {Presenter::Program, Presenter::Floor}) {
        bench.trial(1, p);
        if (diode.current() != 0)
            fail(std::string("the photodiode's pixel is not black after the ") + nameOf(p));
    }

    DotPrint(
        stdout,
        "exposure_bench: Xvfb %s, photodiode on CPU %d at (%d, %d) for the program and "
        "(%d, %d) for the floor, %zu CPUs for the presenters and the X server; the "
        "precise timer wakes %.2f to %.2f ms ahead\n",
        display.c_str(), diodeCpu.value_or(-1), spot.x(), spot.y(), floorSpot.x(), floorSpot.y(),
        cpus.size(), TimerWake::Ahead(std::chrono::milliseconds(ExposureMsOf(1))).count() / 1e3,
        TimerWake::Ahead(std::chrono::milliseconds(ExposureMsOf(kMaxExposureStep))).count() / 1e3);
    ThreadPriority::Raise();
    DotPrint(stdout, "raising the presenting thread's priority is %s here\n",
             ThreadPriority::Raised() ? "allowed" : "not allowed");
    ThreadPriority::Restore();

    std::vector<Presenter> presenters{Presenter::Program, Presenter::Floor, Presenter::Coarse};
    if (flag(argc, argv, "--compare-raise"))
        presenters.push_back(Presenter::ProgramNotRaised);
    // The journal of one experiment, in a folder of the benchmark's own.
    QTemporaryDir journalFolder;
    if (flag(argc, argv, "--journal")) {
        presenters.push_back(Presenter::ProgramJournal);
        f.controller().journal().setFolder(journalFolder.path());
        f.controller().journal().NewExperiment();
        f.controller().journal().SeriesStarts(f.controller().state().Params);
        f.controller().journal().TrialStarts(QDateTime::currentDateTime());
        if (f.controller().journal().trialPath().isEmpty())
            fail("no journal in " + journalFolder.path().toStdString());
        DotPrint(stdout, "journal: %s\n",
                 f.controller().journal().trialPath().toLocal8Bit().constData());
    }

    std::vector<std::pair<std::string, PhaseVerdict>> summary;
    if (!flag(argc, argv, "--no-idle"))
        summary.emplace_back("idle",
                             runPhase(bench, "idle machine", Load::Idle, trials, presenters));
    if (!flag(argc, argv, "--no-load")) {
        // First a load below the program's priority (other work in the
        // background), then one at the same priority (work as urgent as the
        // program's own), unless one nice level is asked for.
        std::vector<int> levels{19, 0};
        if (const int asked = intOption(argc, argv, "--load-nice", -100); asked != -100)
            levels = {asked};
        for (int nice : levels) {
            char title[112];
            std::snprintf(title, sizeof title, "every core busy (%zu spinning threads at nice %d)",
                          cpus.size(), nice);
            const CpuLoad load(cpus, nice, std::chrono::minutes(30));
            DrainEventQueue(500);
            summary.emplace_back("nice " + std::to_string(nice),
                                 runPhase(bench, title, nice > 0 ? Load::Background : Load::Equal,
                                          trials, presenters));
        }
    }
    DotPrint(stdout, "\nsummary:");
    bool all = true, floorRelative = true;
    for (const auto& [phase, verdict] : summary) {
        DotPrint(stdout, " %s %s (against the floor: %s);", phase.c_str(),
                 verdict.met ? "met" : "NOT met", verdict.floorRelativeMet ? "met" : "NOT met");
        all = all && verdict.met;
        floorRelative = floorRelative && verdict.floorRelativeMet;
    }
    DotPrint(stdout, " -> %s; against the floor: %s\n", all ? "all targets met" : "targets NOT met",
             floorRelative ? "all met" : "NOT met");
    return all ? 0 : 1;
}
