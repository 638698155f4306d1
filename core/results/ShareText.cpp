/*
 * Rounds a share by way of whole hundredths: 0.125 becomes 12.5, then 12, then 0.12.
 */
#include "results/ShareText.h"

#include "platform/Conversions.h"

QString ShareCellText(double share) {
    return ShareCellText(share, DecimalSeparator());
}

QString ShareCellText(double share, QChar decimalSeparator) {
    return FloatToStr(static_cast<double>(Round(share * 100.0)) / 100.0, decimalSeparator);
}
