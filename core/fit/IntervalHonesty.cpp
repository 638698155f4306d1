#include "fit/IntervalHonesty.h"

#include <cmath>

HonestInterval IntervalHonesty(const FitResult& fit, const ThresholdEstimate& t) {
    HonestInterval interval;
    if (!fit.fitted() || t.place != ThresholdPlace::Inside || fit.resamples <= 0 ||
        !std::isfinite(t.lowMs) || !std::isfinite(t.highMs))
        return interval;
    // The share of resamples either end may leave beyond the run.
    const double beyond = 0.025 * fit.resamples;
    interval.lowOpen = t.resamplesBelow > beyond;
    interval.highOpen = t.resamplesAbove > beyond;
    interval.lowMs = interval.lowOpen ? fit.shortestMs : t.lowMs;
    interval.highMs = interval.highOpen ? fit.longestMs : t.highMs;
    // Ends within a millisecond, the figures' precision, are one point.
    const bool onePoint = std::abs(t.highMs - t.lowMs) < 1;
    interval.given = !onePoint && !(interval.lowOpen && interval.highOpen);
    return interval;
}
