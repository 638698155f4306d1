#pragma once

#include "results/ShareText.h"
#include "state/ExperimentState.h"

#include <QList>
#include <QStringList>

class TStringGrid;

// The results as a table in a grid: its bounds, its texts, no selection left.
void FillResultsTable(TStringGrid& grid, const ExperimentState& results);

// The table's texts row by row, the header row and column included, with the
// shares written with the given decimal separator: the grid shows them with
// the regional one, a saved file with a point.
QList<QStringList> ResultsTableRows(const ExperimentState& results, QChar decimalSeparator);
