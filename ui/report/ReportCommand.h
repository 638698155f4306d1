#pragma once

#include <QString>
#include <QStringList>

// perception --report FILE.csv... --output REPORT.pdf: the report of the
// journals, as the window would show them opened together, written without
// a window (no display is needed). Returns the exit status: 0 written; 3
// written without the journals that could not be read, each named in one
// line on the standard error output and in the report's notes; 1 nothing
// written (no journal could be read, or the report could not be written),
// with one line on the standard error output.
int RunReport(const QStringList& journals, const QString& output);
