#include "params/ParameterRules.h"

#include "app/ExperimentState.h"
#include "platform/Conversions.h"

bool IsRowOrColumn(const QString& layout) {
    return layout == u"Строка" || layout == u"Столбец";
}

std::int32_t ExposureStepOf(std::int32_t milliseconds) {
    return milliseconds / kTimerTickMs;
}

bool SymbolsFitExtent(const QString& layout, int count, int w, int h, int textWidth,
                      int textHeight) {
    if (!IsRowOrColumn(layout))
        return true;
    if (count < 1)
        return false;
    const bool column = layout == u"Столбец";
    const double share = (column ? h : w) / 2.0 / count;
    return Round(share) > (column ? textHeight : textWidth);
}
