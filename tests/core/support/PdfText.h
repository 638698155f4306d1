#pragma once

// A report's PDF read back as text, and a table row looked for in it: what
// the report's suites in the window and on the command line both check.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace TestSupport {

// The text of a PDF as pdftotext lays it out in lines.
inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A line of the text that holds the cells in this order, blanks between and
// each cell's own text exactly as given.
inline bool hasRow(const QString& text, const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << QRegularExpression::escape(cell);
    return QRegularExpression(QStringLiteral("(^|\\s)") + quoted.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("(\\s|$)"),
                              QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

} // namespace TestSupport
