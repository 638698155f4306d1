/*
 * Puts the results on the clipboard, the table as tab-separated text and the graph as an image.
 * The grid overload of TableCopyText reads texts and selection into plain lists, and the list
 * overload builds the text from them without needing a widget. InstallResultsCopy ties both copies
 * to menus; the graph's menu asks GraphShown at each request, because the paint box shows other
 * pictures too.
 */
#include "results/ResultsCopy.h"

#include "app/TfmForm.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <set>

QString TableCopyText(const QList<QStringList>& rows, const QList<CellRange>& selection) {
    // Rows may differ in length; a cell beyond the end of a short row reads as empty text.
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
    // The sets keep the indices ascending and single, so overlapping ranges are copied once and
    // the header comes first.
    std::set<int> colsOut{0};
    if (selection.isEmpty()) {
        for (int r = 1; r < rows.size(); ++r)
            rowsOut.insert(r);
        for (int c = 1; c < columns; ++c)
            colsOut.insert(c);
    } else {
        for (const CellRange& range : selection) {
            // Clamped at both ends, so a range that reaches past the table adds no rows or columns
            // of its own.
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
            const bool header = r == 0 || c == 0;
            // With cells (1,1) and (2,2) selected, rows and columns 0 to 2 go out; (1,2) and (2,1)
            // stay empty but keep their tabs, so the columns still line up.
            if (header || selection.isEmpty() || selected(r, c))
                text += cell(r, c);
        }
        // The last row ends with a line break too; a table without rows gives just that one break.
        text += QLatin1Char('\n');
    }
    return text;
}

QString TableCopyText(const TStringGrid& grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows << row;
    }
    QList<CellRange> selection;
    for (const QTableWidgetSelectionRange& range : grid.selectedRanges())
        selection << CellRange{range.topRow(), range.leftColumn(), range.bottomRow(),
                               range.rightColumn()};
    return TableCopyText(rows, selection);
}

void CopyResultsTable(const TStringGrid& grid) {
    QGuiApplication::clipboard()->setText(TableCopyText(grid));
}

bool GraphShown(const TfmForm& f) {
    switch (f.state.Flow) {
    case FlowState::Graph:
    case FlowState::GraphResultsQuestion:
    case FlowState::PairChoice:
        // The grid lies over the graph, so the graph counts as shown only once the grid itself has
        // been hidden.
        return ResultsReady(f.rbFoEx2->isChecked(), f.state.SubjectNo) && f.sgTab->isHidden();
    default:
        return false;
    }
}

void CopyResultsGraph(const TPaintBox& box) {
    QGuiApplication::clipboard()->setImage(box.image());
}

void InstallResultsCopy(TfmForm& f) {
    TStringGrid* grid = f.sgTab;
    // Blocks of cells, not just one, so a part of the table can be copied.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* copy = new QAction(QStringLiteral("Копировать"), grid);
    copy->setObjectName(QStringLiteral("actCopyTable"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the grid or a child of it has the focus, so Ctrl+C in an edit
    // box is left alone.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, grid, [grid] { CopyResultsTable(*grid); });
    grid->addAction(copy);
    // The grid builds its context menu from its own actions, so the one action serves both the key
    // and the menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    TPaintBox* box = f.pbGraph;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The form is captured by reference and must outlive the box; the connection ends with the
    // box.
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [&f, box](const QPoint& at) {
        // The preview and the stimuli are not the operator's to take away.
        if (!GraphShown(f))
            return;
        QMenu menu(box);
        menu.addAction(QStringLiteral("Копировать график"), box, [box] { CopyResultsGraph(*box); });
        menu.exec(box->mapToGlobal(at));
    });
}
