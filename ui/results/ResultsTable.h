#pragma once

#include "results/ShareText.h"

#include <QList>
#include <QStringList>

class TfmForm;

// The results as a table in the grid over the work area.
void FillResultsTable(TfmForm& f);

// The table's texts row by row, the header row and column included, with the
// shares written with the given decimal separator: the grid shows them with
// the regional one, a saved file with a point.
QList<QStringList> ResultsTableRows(const TfmForm& f, QChar decimalSeparator);
