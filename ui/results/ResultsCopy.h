#pragma once

#include "results/TableText.h"

#include <QString>

class TfmForm;
class TPaintBox;
class TStringGrid;

// The grid's texts and current selection through TableCopyText.
QString TableCopyText(const TStringGrid& grid);
void CopyResultsTable(const TStringGrid& grid);

// The graph is on the work area: the ended experiment's results, the table hidden.
bool GraphShown(const TfmForm& f);
void CopyResultsGraph(const TPaintBox& box);

// Ctrl+C and the context menus of the table and the graph.
void InstallResultsCopy(TfmForm& f);
