#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The header of the results table's column of an exposure step: "P(t)", t in ms.
QString StepHeader(std::int32_t step);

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
