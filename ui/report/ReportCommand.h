#pragma once

#include <QString>
#include <QStringList>

// perception --report FILE.csv... --output REPORT.pdf: the report of the
// journals, as the window would show them opened together, written without
// a window (no display is needed). Returns the exit status: 0 written, 1 a
// journal that cannot be read or a report that cannot be written, with one
// line on the standard error output.
int RunReport(const QStringList& journals, const QString& output);
