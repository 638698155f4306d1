#pragma once

#include <QString>
#include <QTableWidget>

// A string grid with one fixed row and one fixed column (the headers) and
// cells the user cannot edit; it scrolls when larger than its area.
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void setColCount(int count);
    void setRowCount(int count);

    QString Cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // What the cell tells when the pointer rests on it; empty for nothing.
    QString CellToolTip(int col, int row) const;
    void setCellToolTip(int col, int row, const QString& text);

private:
    void styleFixedCells();
};
