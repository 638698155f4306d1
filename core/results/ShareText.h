#pragma once

#include <QString>

// A share as a cell shows it: rounded to hundredths, halves to even, with the
// regional decimal separator.
QString ShareCellText(double share);
// The same with the given decimal separator (the files' decimal point).
QString ShareCellText(double share, QChar decimalSeparator);
