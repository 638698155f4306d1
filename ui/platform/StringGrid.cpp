#include "platform/StringGrid.h"

#include <QHeaderView>

namespace {
constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 24;
const QColor kFixedColour(192, 192, 192);
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    // Below the style's own minimum, so that a row or column can be made as thin as one pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
}

void TStringGrid::setColCount(int count) {
    setColumnCount(count);
    styleFixedCells();
}

void TStringGrid::setRowCount(int count) {
    // Qualified because this class hides the base method of the same name; unqualified, it would
    // call itself without end.
    QTableWidget::setRowCount(count);
    styleFixedCells();
}

QString TStringGrid::Cell(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TStringGrid::setCell(int col, int row, const QString& text) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        // Flags and colour are settled here once; later writes change only the text.
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled |
                     ((row == 0 || col == 0) ? Qt::NoItemFlags : Qt::ItemIsSelectable));
        if (row == 0 || col == 0)
            it->setBackground(kFixedColour);
        setItem(row, col, it);
    }
    it->setText(text);
}

QString TStringGrid::CellToolTip(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->toolTip() : QString();
}

void TStringGrid::setCellToolTip(int col, int row, const QString& text) {
    if (!item(row, col))
        setCell(col, row, QString());
    item(row, col)->setToolTip(text);
}

void TStringGrid::styleFixedCells() {
    // Cells that already have an item are passed over, so header texts survive a resize.
    for (int c = 0; c < columnCount(); ++c)
        if (!item(0, c) && rowCount() > 0)
            setCell(c, 0, QString());
    for (int r = 0; r < rowCount(); ++r)
        if (!item(r, 0) && columnCount() > 0)
            setCell(0, r, QString());
}
