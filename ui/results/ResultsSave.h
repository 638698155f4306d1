#pragma once

#include <QString>

class TfmForm;

// The results saved as files where the operator says, and the journal's
// folder opened in the desktop's file manager.

// Proposed names: the experiment's start in the user's documents folder,
// e.g. ~/Documents/2026-12-23_13-05-07_table.csv.
QString ProposedResultsPath(const TfmForm& f, const QString& what);

// The whole table as CSV, the shares with a decimal point.
void SaveResultsTable(TfmForm& f);
// The graph as the work area shows it: PNG, or SVG where the name says so.
void SaveResultsGraph(TfmForm& f);
void OpenJournalFolder(TfmForm& f);
