/*
 * Builds CSV from the cell outwards: CsvText strings lines together, CsvLine puts in commas and
 * the line end, and CsvCell decides alone whether a text needs quotes or an apostrophe.
 */
#include "results/Csv.h"

namespace {

// Only the first character counts, so a negative number such as -5 is marked too.
bool takenForFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'': // so that one apostrophe in front is always the program's own
        return true;
    default:
        return false;
    }
}

bool needsQuotes(const QString& text) {
    for (const QChar c : text)
        if (c == u'"' || c == u',' || c == u';' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

} // namespace

QByteArray CsvCell(const QString& text) {
    const bool formula = takenForFormula(text);
    if (!formula && !needsQuotes(text))
        return text.toUtf8();
    QString quoted = QStringLiteral("\"");
    // The apostrophe goes inside the quotes, so =A1 is written as "'=A1".
    if (formula)
        quoted += u'\'';
    for (const QChar c : text) {
        // Doubling keeps a quote from ending the cell: a"b becomes "a""b".
        if (c == u'"')
            quoted += u'"';
        quoted += c;
    }
    quoted += u'"';
    return quoted.toUtf8();
}

QByteArray CsvLine(const QStringList& cells) {
    // A line of one empty cell would be an empty line, which readers skip.
    if (cells.size() == 1 && cells.front().isEmpty())
        return "\"\"\r\n";
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            line += ',';
        line += CsvCell(cells[i]);
    }
    line += "\r\n";
    return line;
}

QByteArray CsvText(const QList<QStringList>& rows) {
    QByteArray text;
    for (const QStringList& row : rows)
        text += CsvLine(row);
    return text;
}
