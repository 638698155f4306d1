#include "params/ParameterRules.h"

#include "params/ExperimentParameters.h"
#include "platform/Conversions.h"

std::int32_t ExposureStepOf(std::int32_t milliseconds) {
    return milliseconds / kTimerTickMs;
}

std::int32_t ExposureMsOf(std::int32_t step) {
    return step * kTimerTickMs;
}

std::int32_t MinStep(const ExperimentParameters& p) {
    return ExposureStepOf(p.minExposureMs);
}

std::int32_t MaxStep(const ExperimentParameters& p) {
    return ExposureStepOf(p.maxExposureMs);
}

std::int32_t StepCount(const ExperimentParameters& p) {
    // Both ends count: 55 to 990 ms is steps 1 to 18, hence 18 steps.
    return MaxStep(p) - MinStep(p) + 1;
}

std::int32_t StimulusLength(LayoutKind layout, std::int32_t symbolCount) {
    switch (layout) {
    case LayoutKind::Matrix:
        return 4;
    case LayoutKind::Cross:
        return 5;
    case LayoutKind::Row:
    case LayoutKind::Column:
        break;
    }
    return symbolCount;
}

bool SymbolsFitExtent(LayoutKind layout, int count, int w, int h, int textWidth, int textHeight) {
    if (!IsRowOrColumn(layout))
        return true;
    if (count < 1)
        return false;
    const bool column = layout == LayoutKind::Column;
    const double share = (column ? h : w) / 2.0 / count;
    // For a width of 1000 and 8 symbols the share is 62.5, rounded to 62; a symbol 62 wide is
    // refused, one of 61 fits.
    return Round(share) > (column ? textHeight : textWidth);
}
