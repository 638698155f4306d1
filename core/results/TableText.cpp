/*
 * Turns a grid of texts into tab-separated lines, whole or cut down to a selection, and makes the
 * header of an exposure column. TableCopyText first collects the row and column numbers to write,
 * then goes through every crossing of the two.
 */
#include "results/TableText.h"

#include "params/ParameterRules.h"

#include <algorithm>
#include <set>

QString TableCopyText(const QList<QStringList>& rows, const QList<CellRange>& selection) {
    // Rows may differ in length; a cell past the end of its row reads as empty text.
    const auto cell = [&rows](int row, int col) {
        return row < rows.size() && col < rows[row].size() ? rows[row][col] : QString();
    };
    const auto selected = [&selection](int row, int col) {
        for (const CellRange& r : selection)
            if (row >= r.top && row <= r.bottom && col >= r.left && col <= r.right)
                return true;
        return false;
    };

    int columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    // The header row and column always come along, so a pasted block still
    // says which subject and which exposure each number belongs to.
    std::set<int> rowsOut{0};
    // Sets keep the numbers sorted and single, so overlapping ranges or ranges in any order still
    // come out in grid order.
    std::set<int> colsOut{0};
    if (selection.isEmpty()) {
        for (int r = 1; r < rows.size(); ++r)
            rowsOut.insert(r);
        for (int c = 1; c < columns; ++c)
            colsOut.insert(c);
    } else {
        for (const CellRange& range : selection) {
            // Ranges are clipped to the grid, so one that reaches past an edge is harmless.
            for (int r = std::max(range.top, 0); r <= range.bottom && r < rows.size(); ++r)
                rowsOut.insert(r);
            for (int c = std::max(range.left, 0); c <= range.right && c < columns; ++c)
                colsOut.insert(c);
        }
    }

    QString text;
    for (const int r : rowsOut) {
        bool first = true;
        for (const int c : colsOut) {
            if (!first)
                text += QLatin1Char('\t');
            first = false;
            // With cells (1,1) and (2,2) selected, rows and columns 0 to 2 are written, and (1,2)
            // and (2,1) stay empty. Their tabs are still written, which keeps the columns in line.
            const bool header = r == 0 || c == 0;
            if (header || selection.isEmpty() || selected(r, c))
                text += cell(r, c);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString StepHeader(std::int32_t step) {
    return QStringLiteral("P(%1)").arg(ExposureMsOf(step));
}
