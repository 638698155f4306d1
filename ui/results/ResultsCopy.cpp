#include "results/ResultsCopy.h"

#include "app/TfmForm.h"
#include "results/ResultsSave.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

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
        return ResultsReady(f.state.Params.groupForm(), f.state.SubjectNo) && f.sgTab->isHidden();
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
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, grid, [grid] { CopyResultsTable(*grid); });
    grid->addAction(copy);
    auto* save = new QAction(QStringLiteral("Сохранить…"), grid);
    save->setObjectName(QStringLiteral("actSaveTable"));
    QObject::connect(save, &QAction::triggered, grid, [&f] { SaveResultsTable(f); });
    grid->addAction(save);
    auto* folder = new QAction(QStringLiteral("Открыть папку записей"), grid);
    folder->setObjectName(QStringLiteral("actOpenJournalFolder"));
    QObject::connect(folder, &QAction::triggered, grid, [&f] { OpenJournalFolder(f); });
    grid->addAction(folder);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    TPaintBox* box = f.pbGraph;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [&f, box](const QPoint& at) {
        // The preview and the stimuli are not the operator's to take away.
        if (!GraphShown(f))
            return;
        QMenu menu(box);
        menu.addAction(QStringLiteral("Копировать график"), box, [box] { CopyResultsGraph(*box); });
        menu.addAction(QStringLiteral("Сохранить график…"), box, [&f] { SaveResultsGraph(f); });
        menu.addAction(QStringLiteral("Открыть папку записей"), box,
                       [&f] { OpenJournalFolder(f); });
        menu.exec(box->mapToGlobal(at));
    });
}
