#include "results/ShareText.h"

#include "platform/Conversions.h"

QString ShareCellText(double share) {
    return FloatToStr(static_cast<double>(Round(share * 100.0)) / 100.0);
}
