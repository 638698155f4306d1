#include "trial/FrameLock.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"

#include <cmath>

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

ExposureBound FrameBound(std::int64_t frames, RefreshRate rate) {
    return {double(frames) * rate.periodMs(), rate.periodMs() / 2};
}

ExposureBound TimedBound(std::int16_t step) {
    return {double(ExposureMsOf(step)), kTimedToleranceMs};
}

bool MissedFrame(const TrueExposure& exposure, RefreshRate rate) {
    const ExposureBound bound = FrameBound(exposure.frames, rate);
    return exposure.frames > 0 && std::abs(exposure.lengthMs - bound.targetMs) > bound.toleranceMs;
}

ExposureOutcome JudgeExposure(const TrueExposure& exposure, RefreshRate rate,
                              const ExposureEvidence& seen) {
    if (seen.connectionLost)
        return ExposureOutcome::DisplayConnectionLost;
    if (seen.hidden)
        return ExposureOutcome::WindowNotVisible;
    const ExposureBound timed = TimedBound(exposure.step);
    const bool timedLate =
        exposure.frames == 0 && exposure.lengthMs > timed.targetMs + timed.toleranceMs;
    if (seen.edgeLate || timedLate)
        return ExposureOutcome::Late;
    if (MissedFrame(exposure, rate))
        return ExposureOutcome::MissedFrame;
    return ExposureOutcome::Ok;
}

std::optional<std::string> MissedFrameReport(const std::vector<TrueExposure>& series,
                                             RefreshRate rate) {
    const TrueExposure* worst = nullptr;
    double worstDeviation = 0;
    for (const TrueExposure& e : series) {
        if (e.frames <= 0)
            continue;
        const double deviation = std::abs(e.lengthMs - FrameBound(e.frames, rate).targetMs);
        if (!worst || deviation > worstDeviation) {
            worst = &e;
            worstDeviation = deviation;
        }
    }
    if (!worst || !MissedFrame(*worst, rate))
        return std::nullopt;
    return DotFormat("perception: a frame was missed: exposure step %d (%d ms, %lld frames at %.3f "
                     "Hz) lasted %.3f ms",
                     int(worst->step), int(ExposureMsOf(worst->step)),
                     static_cast<long long>(worst->frames), rate.hertz(), worst->lengthMs);
}
