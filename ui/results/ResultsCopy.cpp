/*
 * Puts the results table, as text, or the graph, as an image, on the system clipboard.
 */
#include "results/ResultsCopy.h"

#include "platform/StringGrid.h"

#include <QClipboard>
#include <QGuiApplication>

QString TableCopyText(const TStringGrid& grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows << row;
    }
    // Each selected block stays a range of its own, its corners given as top, left, bottom, right,
    // both ends included. The full table goes along with them, since the ranges are only positions
    // in it.
    QList<CellRange> selection;
    for (const QTableWidgetSelectionRange& range : grid.selectedRanges())
        selection << CellRange{range.topRow(), range.leftColumn(), range.bottomRow(),
                               range.rightColumn()};
    return TableCopyText(rows, selection);
}

void CopyResultsTable(const TStringGrid& grid) {
    QGuiApplication::clipboard()->setText(TableCopyText(grid));
}

void CopyResultsGraph(const QImage& graph) {
    QGuiApplication::clipboard()->setImage(graph);
}
