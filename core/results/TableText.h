#pragma once

#include "app/ExperimentState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The header of the results table's column of an exposure step: "P(t)", t in ms.
QString StepHeader(std::int32_t step);

// The results table's texts row by row, the header row and column included:
// the finished subjects (or series) over the steps of the state's parameters,
// each share as a cell shows it with the given decimal separator (the grid
// the regional one, a saved file a point).
QList<QStringList> ResultsTableTexts(const ExperimentState& s, QChar decimalSeparator);

// A rectangle of grid cells, inclusive, in grid coordinates (the fixed row and
// column are row 0 and column 0).
struct CellRange {
    int top;
    int left;
    int bottom;
    int right;
};

// The table as a spreadsheet pastes it: one line per row, cells separated by
// tabs, the texts as the grid shows them. `rows` holds the grid row by row.
// Without a selection everything is copied; with one, the rows and columns it
// touches, each with its header from the fixed row and column, and any cell of
// those left out of the selection empty.
QString TableCopyText(const QList<QStringList>& rows, const QList<CellRange>& selection);
