#pragma once

#include "platform/Seams.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The results saved as files where the operator says, and the journal's
// folder opened in the desktop's file manager.

// Where every save dialog starts: the user's documents folder, made (the
// user's alone) when it is missing, or the home folder where it cannot be.
QString SaveFolder();
// Proposed names: the experiment's start (now, before it has one) in
// SaveFolder(), e.g. ~/Documents/2026-12-23_13-05-07_table.csv.
QString ProposedResultsPath(const QDateTime& started, const QString& what);

// The whole table as CSV (rows as ResultsTableRows gives them with a decimal
// point), where the file dialog says; a failure is told.
void SaveResultsTable(const Seams& seams, const QDateTime& started, const QList<QStringList>& rows);
// The fit's figures as CSV (FitCsvHeader and FitCsvRows), likewise.
void SaveFitFigures(const Seams& seams, const QDateTime& started, const QList<QStringList>& rows);
// The graph as the work area shows it: PNG, or SVG where the name says so.
void SaveResultsGraph(const Seams& seams, const QDateTime& started, const QImage& graph);
// The folder made if it is not there yet, then opened.
void OpenJournalFolder(const Seams& seams, const QString& folder);
