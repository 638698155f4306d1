#pragma once

#include <QString>

class TfmForm;

// The results as a table in the grid over the work area.
void FillResultsTable(TfmForm& f);

// A share as a cell shows it: rounded to hundredths, halves to even, with the
// regional decimal separator.
QString ShareCellText(double share);
