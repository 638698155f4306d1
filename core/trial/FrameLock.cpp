#include "trial/FrameLock.h"

#include "app/ExperimentState.h"

#include <cmath>
#include <cstdio>

std::int64_t TargetFrames(std::int64_t exposureMs, RefreshRate rate) {
    if (rate.numerator == 0 || rate.denominator == 0 || exposureMs <= 0)
        return 1;
    // frames = ms * rate / 1000, rounded half up, in integers so that a tie is a tie.
    const std::uint64_t twice = 2 * std::uint64_t(exposureMs) * rate.numerator;
    const std::uint64_t unit = 2000 * rate.denominator;
    const auto frames = std::int64_t((twice + unit / 2) / unit);
    return frames < 1 ? 1 : frames;
}

ExposurePath ChooseExposurePath(ExposurePathRequest request, bool presentOffered,
                                std::optional<RefreshRate> reportedRate) {
    if (!presentOffered || request == ExposurePathRequest::Timed)
        return ExposurePath::Timed;
    if (request == ExposurePathRequest::FrameLocked)
        return ExposurePath::FrameLocked;
    return reportedRate && reportedRate->numerator > 0 ? ExposurePath::FrameLocked
                                                       : ExposurePath::Timed;
}

bool MissedFrame(const TrueExposure& exposure, RefreshRate rate) {
    const double period = rate.periodMs();
    return exposure.frames > 0 &&
           std::abs(exposure.lengthMs - double(exposure.frames) * period) > period / 2;
}

ExposureOutcome JudgeExposure(const TrueExposure& exposure, RefreshRate rate,
                              const ExposureEvidence& seen) {
    if (seen.connectionLost)
        return ExposureOutcome::DisplayConnectionLost;
    if (seen.hidden)
        return ExposureOutcome::WindowNotVisible;
    const bool timedLate =
        exposure.frames == 0 && exposure.lengthMs > exposure.step * kTimerTickMs + kTimedLateMs;
    if (seen.edgeLate || timedLate)
        return ExposureOutcome::Late;
    if (MissedFrame(exposure, rate))
        return ExposureOutcome::MissedFrame;
    return ExposureOutcome::Ok;
}

std::optional<std::string> MissedFrameReport(const std::vector<TrueExposure>& series,
                                             RefreshRate rate) {
    const double period = rate.periodMs();
    const TrueExposure* worst = nullptr;
    double worstDeviation = 0;
    for (const TrueExposure& e : series) {
        if (e.frames <= 0)
            continue;
        const double deviation = std::abs(e.lengthMs - double(e.frames) * period);
        if (!worst || deviation > worstDeviation) {
            worst = &e;
            worstDeviation = deviation;
        }
    }
    if (!worst || !MissedFrame(*worst, rate))
        return std::nullopt;
    char line[200];
    std::snprintf(line, sizeof line,
                  "perception: a frame was missed: exposure step %d (%d ms, %lld frames at %.3f "
                  "Hz) lasted %.3f ms",
                  int(worst->step), int(worst->step) * kTimerTickMs,
                  static_cast<long long>(worst->frames), rate.hertz(), worst->lengthMs);
    return std::string(line);
}
