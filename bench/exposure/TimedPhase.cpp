#include "TimedPhase.h"

#include "Statistics.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"
#include "platform/EventQueue.h"
#include "platform/PaintBox.h"
#include "platform/ThreadPriority.h"
#include "platform/Timer.h"
#include "results/Journal.h"
#include "trial/ExposureOrder.h"
#include "trial/Presentation.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace bench {

const char* nameOf(Presenter p) {
    switch (p) {
    case Presenter::Program:
        return "program";
    case Presenter::ProgramNotRaised:
        return "not raised";
    case Presenter::Coarse:
        return "coarse";
    case Presenter::Floor:
        return "floor";
    case Presenter::ProgramJournal:
        return "journal";
    }
    return "?";
}

Bench::Bench(TfmForm& form, Photodiode& d, FloorPresenter& fl, const volatile std::uint32_t* pp,
             const volatile std::uint32_t* fp, std::uint32_t litColour)
    : f(form), diode(d), floor(fl), programPixel(pp), floorPixel(fp), lit(litColour) {
    // The form's handler is kept and runs first, so its work is done before the loop in trial() is
    // told to quit. waiting is null outside that wait, and ticks then pass straight through. The
    // new handler captures this, so the Bench must stay at its address while the timer can fire.
    auto handler = f.controller().timer().OnTimer;
    f.controller().timer().OnTimer = [this, handler] {
        handler();
        if (waiting)
            waiting->quit();
    };
}

Trial Bench::trial(int step, Presenter who) {
    const double nominal = ExposureMsOf(step);
    diode.watch(who == Presenter::Floor ? floorPixel : programPixel, lit);
    // Taken before the stimulus appears, so that the wait further down ends on this trial's
    // exposure and not on an earlier one.
    const unsigned before = diode.count();
    double own = 0, onsetReply = 0, blankLate = 0, blankReply = 0;
    if (who == Presenter::Floor) {
        floor.present(std::chrono::milliseconds(ExposureMsOf(step)));
    } else {
        // Timer type and priority are set anew on each of these trials: presenters take turns, and
        // the settings would otherwise carry over from the one before.
        f.controller().timer().setTimerType(who == Presenter::Coarse ? Qt::CoarseTimer
                                                                     : Qt::PreciseTimer);
        f.controller().setRaisePriority(who != Presenter::ProgramNotRaised);
        f.controller().state().ExposureStep = std::int16_t(step);
        QEventLoop loop;
        waiting = &loop;
        f.btOk3Click();
        // Read before the wait, because the blank replaces both times; after the loop the same
        // calls describe the blank.
        const auto onset = f.workArea().box().LastShown();
        onsetReply = Ms(onset - f.workArea().box().LastSent()).count();
        // Entered only while the timer is running: with no tick to come, nothing here would quit
        // the loop.
        if (f.controller().timer().Enabled())
            loop.exec();
        waiting = nullptr;
        own = Ms(f.workArea().box().LastShown() - onset).count();
        // Counted from the onset's confirmed time: a blank sent 50.3 ms after it, with 50 ms
        // nominal, is 0.3 ms late. A negative value means it was sent early.
        blankLate = Ms(f.workArea().box().LastSent() - onset).count() - nominal;
        blankReply = Ms(f.workArea().box().LastShown() - f.workArea().box().LastSent()).count();
        if (!f.workArea().box().LastShownByServer())
            fail("the program's pictures did not go to the X server");
    }
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    // The photodiode may register the exposure a little after the presenter is done, so events are
    // kept moving until its count changes, for two seconds at most.
    while (diode.count() == before) {
        if (Clock::now() > giveUp)
            fail(std::string("the photodiode saw no exposure of the ") + nameOf(who));
        QCoreApplication::processEvents();
    }
    // Written only once the exposure has been counted, so the cost of writing cannot lengthen the
    // exposure being measured.
    if (who == Presenter::ProgramJournal)
        JournalAnswer(f.controller().journal(), f.controller().state(), QStringLiteral("0000"),
                      false);
    if (who != Presenter::Floor) {
        // Back to "Провести опыт ?" as the scoring would leave it.
        f.controller().EnterState(FlowState::Ready);
    }
    DrainEventQueue(15);
    const Sighting seen = diode.last();
    // Fills Trial by position. The order must follow the declaration in the header; as every
    // member is a double, a swap would still compile.
    return {seen.exposureMs - nominal,
            seen.edgeGapMs,
            own,
            seen.exposureMs,
            blankLate,
            onsetReply,
            blankReply};
}

namespace {

using Figures = ErrorFigures;

// Trials whose edges the photodiode saw with a gap over this are left out of
// the worst case: the machine, not the presenter, made them uncertain.
constexpr double kCleanGapMs = 0.5;

// With cleanOnly a trial with a gap of exactly 0.5 ms is kept and one of 0.6 ms dropped. The
// figures' n then tells how many were left.
Figures figuresOf(const std::vector<Trial>& trials, bool cleanOnly = false) {
    std::vector<double> errors;
    for (const Trial& t : trials)
        if (!cleanOnly || t.edgeGapMs <= kCleanGapMs)
            errors.push_back(t.errorMs);
    return ErrorFiguresOf(errors);
}

// The divisor is a magnitude of at least 0.001, so a zero error gives a large but finite ratio:
// 0.2 against 0 becomes 200. The sign of a survives, so signed figures need std::abs first.
double ratio(double a, double b) {
    return a / std::max(std::abs(b), 1e-3);
}

constexpr int kWarmUpTrials = 3;

} // namespace

PhaseVerdict runPhase(Bench& bench, const char* title, Load load, int trials,
                      const std::vector<Presenter>& presenters) {
    DotPrint(stdout, "\n%s: %d trials per step and presenter, interleaved\n", title, trials);
    for (int i = 0; i < kWarmUpTrials; ++i)
        for (Presenter p : presenters)
            bench.trial(1, p);
    bench.diode.resetGaps();

    DotPrint(stdout, "errors in ms (median, p95 of magnitude, worst)\n%4s %6s", "step", "nominal");
    if (bench.adaptive)
        DotPrint(stdout, " %4s", "n");
    for (Presenter p : presenters)
        DotPrint(stdout, " | %-10s %7s %7s %7s", nameOf(p), "median", "p95", "worst");
    DotPrint(stdout, " | program/floor p95 worst\n");

    std::map<Presenter, std::vector<Trial>> all;
    // In random or adaptive order every trial is run before any step is printed.
    std::map<int, std::map<Presenter, std::vector<Trial>>> shuffled;
    const bool stepByStep = !bench.randomOrder && !bench.adaptive;
    std::vector<double> choiceMs;
    int firstSeries = 0;
    if (bench.adaptive) {
        bench.adaptive->restart();
        firstSeries = bench.adaptive->seriesStarted();
        // As many trials as the other orders run; the next step is chosen
        // after every presenter has shown this one, outside any exposure.
        for (int i = 0; i < trials * kMaxExposureStep; ++i) {
            const int step = bench.adaptive->step();
            for (Presenter who : presenters)
                shuffled[step][who].push_back(bench.trial(step, who));
            choiceMs.push_back(bench.adaptive->answer());
        }
    } else if (bench.randomOrder) {
        ExperimentParameters p;
        p.minExposureMs = ExposureMsOf(1);
        p.maxExposureMs = ExposureMsOf(kMaxExposureStep);
        p.trialsPerStep = trials;
        p.method = ExposureMethod::Random;
        for (const std::int16_t step : SeriesSteps(p, QUuid::createUuid(), 1))
            for (Presenter who : presenters)
                shuffled[step][who].push_back(bench.trial(step, who));
    }
    bool mediansNearFloor = true;
    bool mediansSmall = true;
    for (int step = 1; step <= kMaxExposureStep; ++step) {
        std::map<Presenter, std::vector<Trial>> measured = shuffled[step];
        for (int t = 0; t < trials && stepByStep; ++t)
            for (Presenter p : presenters)
                measured[p].push_back(bench.trial(step, p));
        DotPrint(stdout, "%4d %6d", step, ExposureMsOf(step));
        if (measured[Presenter::Program].empty()) {
            // QUEST+ chose no trial here.
            DotPrint(stdout, " | no trials\n");
            continue;
        }
        if (bench.adaptive)
            DotPrint(stdout, " %4zu", measured[Presenter::Program].size());
        for (Presenter p : presenters) {
            const Figures fig = figuresOf(measured[p]);
            DotPrint(stdout, " | %-10s %+7.3f %7.3f %+7.3f", "", fig.median, fig.p95, fig.worst);
            all[p].insert(all[p].end(), measured[p].begin(), measured[p].end());
        }
        const Figures program = figuresOf(measured[Presenter::Program]);
        const Figures floor = figuresOf(measured[Presenter::Floor]);
        DotPrint(stdout, " | %5.2f %5.2f\n", ratio(program.p95, floor.p95),
                 ratio(std::abs(program.worst), floor.worst));
        // Not more than 0.1 ms off beyond the floor's; below it is closer to nominal still.
        mediansNearFloor =
            mediansNearFloor && std::abs(program.median) <= std::abs(floor.median) + 0.1;
        mediansSmall = mediansSmall && std::abs(program.median) <= 0.2;
        std::fflush(stdout);
    }

    DotPrint(stdout, "all steps:  ");
    for (Presenter p : presenters) {
        const Figures fig = figuresOf(all[p]);
        const Figures clean = figuresOf(all[p], true);
        const auto over = std::count_if(all[p].begin(), all[p].end(),
                                        [](const Trial& t) { return std::abs(t.errorMs) > 0.5; });
        DotPrint(stdout,
                 " %s median %+.3f p95 %.3f worst %+.3f (worst of %zu clean %+.3f), %zu over "
                 "0.5 ms;",
                 nameOf(p), fig.median, fig.p95, fig.worst, clean.n, clean.worst,
                 std::size_t(over));
    }
    // The program times both edges itself; how well that agrees with the eye.
    std::vector<double> ownDifference;
    for (const Trial& t : all[Presenter::Program])
        ownDifference.push_back(t.ownMs - t.measuredMs);
    DotPrint(stdout,
             "\nthe program's own account minus the photodiode's: median %+.3f ms, p95 of "
             "magnitude %.3f ms",
             Median(ownDifference), Quantile(Magnitudes(ownDifference), 0.95));
    for (const Presenter p : {Presenter::Program, Presenter::ProgramNotRaised})
        for (const Trial& t : all.count(p) ? all[p] : std::vector<Trial>{})
            if (std::abs(t.errorMs) > 0.5)
                DotPrint(stdout,
                         "\n  %s outlier: error %+.3f ms; blank written %+.3f ms after its "
                         "deadline, round trips: onset %.3f ms, blank %.3f ms; edge gap %.3f ms",
                         nameOf(p), t.errorMs, t.blankLateMs, t.onsetReplyMs, t.blankReplyMs,
                         t.edgeGapMs);
    DotPrint(stdout, "\nphotodiode: largest polling gap %.3f ms, %u gaps over 50 us\n",
             bench.diode.largestGapMs(), bench.diode.gapsOver50us());
    if (bench.adaptive)
        DotPrint(stdout,
                 "adaptive: %zu trials in series %d to %d of %d trials each; QUEST+'s record "
                 "and next step between trials: median %.3f ms, p95 %.3f ms, worst %.3f ms\n",
                 choiceMs.size(), firstSeries,
                 firstSeries + int(choiceMs.size() - 1) / bench.adaptive->seriesTrials(),
                 bench.adaptive->seriesTrials(), Median(choiceMs), Quantile(choiceMs, 0.95),
                 Worst(choiceMs));

    const Figures program = figuresOf(all[Presenter::Program]);
    const Figures floor = figuresOf(all[Presenter::Floor]);
    const Figures coarse = figuresOf(all[Presenter::Coarse]);
    const Figures programClean = figuresOf(all[Presenter::Program], true);
    const Figures floorClean = figuresOf(all[Presenter::Floor], true);

    PhaseVerdict verdict;
    const auto target = [&](bool ok, const std::string& what, bool floorRelative = true) {
        DotPrint(stdout, "  %-62s %s\n", what.c_str(), ok ? "met" : "NOT met");
        verdict.met = verdict.met && ok;
        verdict.floorRelativeMet = verdict.floorRelativeMet && (ok || !floorRelative);
    };
    DotPrint(stdout, "targets (program against the floor in this run):\n");
    if (load != Load::Equal) {
        target(mediansNearFloor, "per-step median at most 0.1 ms beyond the floor's");
        target(mediansSmall, "per-step median at most 0.2 ms (absolute)", false);
        std::string what =
            DotFormat("p95 %.3f ms <= floor's %.3f + 0.2 ms", program.p95, floor.p95);
        target(program.p95 <= floor.p95 + 0.2, what);
    } else {
        std::string what =
            DotFormat("p95 %.3f ms <= 1.5 x floor's %.3f ms", program.p95, floor.p95);
        target(program.p95 <= 1.5 * floor.p95, what);
    }
    {
        std::string what = DotFormat("worst %.3f ms <= floor's %.3f + 0.3 ms (clean edges)",
                                     std::abs(programClean.worst), std::abs(floorClean.worst));
        target(std::abs(programClean.worst) <= std::abs(floorClean.worst) + 0.3, what);
        what = DotFormat("p95 %.1f x smaller than the coarse timer's (>= 20, absolute)",
                         ratio(coarse.p95, program.p95));
        target(coarse.p95 >= 20 * program.p95, what, false);
    }
    if (all.count(Presenter::ProgramJournal)) {
        const Figures journal = figuresOf(all[Presenter::ProgramJournal]);
        std::string what = DotFormat("journal on: median %+.3f, p95 %.3f ms; off: %+.3f, %.3f",
                                     journal.median, journal.p95, program.median, program.p95);
        target(std::abs(journal.median - program.median) <= 0.02 &&
                   std::abs(journal.p95 - program.p95) <= 0.02,
               what);
    }
    if (all.count(Presenter::ProgramNotRaised)) {
        const Figures plain = figuresOf(all[Presenter::ProgramNotRaised]);
        DotPrint(stdout,
                 "raised priority: p95 %.3f ms, worst %+.3f ms; not raised: p95 %.3f ms, "
                 "worst %+.3f ms\n",
                 program.p95, program.worst, plain.p95, plain.worst);
    }
    return verdict;
}

} // namespace bench
