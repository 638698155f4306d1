#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TfmForm;
class TPaintBox;
class TStringGrid;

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

// The grid's texts and current selection through TableCopyText.
QString TableCopyText(const TStringGrid& grid);
void CopyResultsTable(const TStringGrid& grid);

// The graph is on the work area: the ended experiment's results, the table hidden.
bool GraphShown(const TfmForm& f);
void CopyResultsGraph(const TPaintBox& box);

// Ctrl+C and the context menus of the table and the graph.
void InstallResultsCopy(TfmForm& f);
