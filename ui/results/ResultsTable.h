#pragma once

#include "results/ShareText.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <QList>
#include <QStringList>

class TStringGrid;

// The results as a table in a grid: its bounds, its texts, no selection left;
// with the results on show, each cell's trial count in its tooltip.
void FillResultsTable(TStringGrid& grid, const ExperimentState& results,
                      const ShownResults* shown = nullptr);

// The table's texts row by row, the header row and column included, with the
// shares written with the given decimal separator: the grid shows them with
// the regional one, a saved file with a point. With the results on show, a
// step a row did not run (the adaptive method) is an empty cell.
QList<QStringList> ResultsTableRows(const ExperimentState& results, QChar decimalSeparator,
                                    const ShownResults* shown = nullptr);
