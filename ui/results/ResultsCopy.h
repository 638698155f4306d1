#pragma once

#include "results/TableText.h"

#include <QImage>
#include <QString>

class TStringGrid;

// The grid's texts and current selection through TableCopyText.
QString TableCopyText(const TStringGrid& grid);
void CopyResultsTable(const TStringGrid& grid);
// The graph as the work area holds it.
void CopyResultsGraph(const QImage& graph);
