#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The files the program writes are CSV as RFC 4180 has it: UTF-8, cells
// separated by commas, lines ended by CR LF, a cell quoted when it holds a
// quote (doubled), a comma, a semicolon, CR or LF.
//
// A cell a spreadsheet would take for a formula (it begins with "=", "+",
// "-", "@", a tab or CR) gets an apostrophe in front and is quoted, so that
// opening the file runs nothing. A cell that itself begins with an apostrophe
// gets one too, so reading a cell back is one rule: an apostrophe at its
// start is dropped.

// One cell as the file holds it.
QByteArray CsvCell(const QString& text);
// One line: the cells, separated, with its CR LF.
QByteArray CsvLine(const QStringList& cells);
// Lines, one per row.
QByteArray CsvText(const QList<QStringList>& rows);
