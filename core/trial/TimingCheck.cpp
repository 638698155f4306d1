#include "trial/TimingCheck.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

ExposureBound BoundOf(const TrueExposure& exposure, RefreshRate rate) {
    if (exposure.frames > 0 && rate.numerator > 0)
        return FrameBound(exposure.frames, rate);
    return TimedBound(exposure.step);
}

bool WithinBound(const TrueExposure& exposure, RefreshRate rate) {
    const ExposureBound bound = BoundOf(exposure, rate);
    return exposure.outcome == ExposureOutcome::Ok &&
           std::abs(exposure.lengthMs - bound.targetMs) <= bound.toleranceMs;
}

std::vector<StepTiming> SummariseSteps(const std::vector<TrueExposure>& exposures,
                                       RefreshRate rate) {
    std::vector<StepTiming> steps;
    std::map<int, std::vector<double>> lengths;
    for (const TrueExposure& e : exposures) {
        auto it = std::find_if(steps.begin(), steps.end(),
                               [&](const StepTiming& s) { return s.step == e.step; });
        if (it == steps.end()) {
            steps.push_back({e.step, int(ExposureMsOf(e.step)), e.frames, 0, 0, e.lengthMs, 0});
            it = steps.end() - 1;
        }
        const double target = BoundOf(e, rate).targetMs;
        if (std::abs(e.lengthMs - target) > std::abs(it->worstMs - target))
            it->worstMs = e.lengthMs;
        it->frames = std::max(it->frames, e.frames);
        ++it->count;
        it->missed += WithinBound(e, rate) ? 0 : 1;
        lengths[e.step].push_back(e.lengthMs);
    }
    for (StepTiming& s : steps)
        s.medianMs = median(lengths[s.step]);
    return steps;
}

TimingVerdict JudgeTiming(const std::vector<TrueExposure>& exposures, ExposurePath chosen,
                          ExposurePath final, RefreshRate rate) {
    TimingVerdict v;
    v.exposures = int(exposures.size());
    for (const TrueExposure& e : exposures)
        v.missed += WithinBound(e, rate) ? 0 : 1;
    const bool lockKept = chosen == final;
    v.passed = v.exposures > 0 && v.missed == 0 && lockKept;
    const std::string bound =
        chosen == ExposurePath::FrameLocked
            ? DotFormat("within half a frame (%.3f ms) of its target frames",
                        FrameBound(1, rate).toleranceMs)
            : DotFormat("within %.0f ms of its nominal length", kTimedToleranceMs);
    if (v.passed)
        v.line = DotFormat("verdict: PASSED: %d exposures, each ", v.exposures) + bound;
    else if (v.exposures == 0)
        v.line = "verdict: FAILED: no exposure was shown";
    else
        v.line =
            DotFormat("verdict: FAILED: %d of %d exposures missed their bound (each should be ",
                      v.missed, v.exposures) +
            bound + ")" + (lockKept ? "" : "; frame lock was given up during the check");
    return v;
}

std::string XServerVersionText(std::uint32_t release) {
    std::string text =
        DotFormat("%u.%u.%u", release / 10000000, release / 100000 % 100, release / 1000 % 100);
    if (release % 1000)
        text += DotFormat(".%u", release % 1000);
    return text;
}

std::string TimingReportText(const DisplayStack& display, ExposurePath chosen, RefreshRate rate,
                             const std::vector<StepTiming>& steps, const TimingVerdict& verdict) {
    std::string text;
    if (display.x11) {
        text +=
            "display: X server \"" + display.vendor + "\" " + XServerVersionText(display.release) +
            (display.xwayland ? ", Xwayland" : ", not Xwayland") +
            "; compositing manager (_NET_WM_CM_S0): " +
            (display.compositor ? "owned by " + *display.compositor : std::string("none")) + "\n";
    } else {
        text += "display: not X11 (Qt platform " + display.platform +
                "): exposures go through the toolkit\n";
    }
    if (chosen == ExposurePath::FrameLocked)
        text += DotFormat("path: frame-locked at %.3f Hz (%.3f ms a frame)\n", rate.hertz(),
                          rate.periodMs());
    else
        text += "path: timed (no frame-locked presentation with a reported refresh rate)\n";
    text += DotFormat("%4s %8s %7s %11s %11s %7s\n", "step", "nominal", "frames", "median ms",
                      "worst ms", "missed");
    for (const StepTiming& s : steps)
        text +=
            DotFormat("%4d %5d ms %7lld %11.3f %11.3f %4d/%d\n", s.step, s.nominalMs,
                      static_cast<long long>(s.frames), s.medianMs, s.worstMs, s.missed, s.count);
    text += verdict.line + "\n";
    return text;
}
