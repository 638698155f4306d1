/*
 * Parses CSV bytes in one pass over the decoded text, handing over a row once its line end is met.
 * The collecting reader is a thin wrapper that stores those rows. Rows before a quoting error have
 * already been delivered, so a caller has to look at the status after the last row.
 */
#include "journal/CsvReader.h"

#include <QStringDecoder>

namespace {

QString guarded(QString cell) {
    if (cell.startsWith(QLatin1Char('\'')))
        cell.remove(0, 1);
    return cell;
}

} // namespace

CsvTable ReadCsv(const QByteArray& bytes) {
    std::vector<CsvRow> rows;
    CsvTable table = ReadCsvRows(bytes, [&rows](CsvRow& row) { rows.push_back(std::move(row)); });
    table.rows = std::move(rows);
    return table;
}

// `each` may move the row's cells away: a fresh row is built for every turn of the loop.
CsvTable ReadCsvRows(const QByteArray& bytes, const std::function<void(CsvRow&)>& each) {
    CsvTable table;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        table.status = CsvTable::Status::NotText;
        return table;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* p = begin;
    int line = 1;
    while (p < end) {
        CsvRow row;
        row.line = line;
        bool ended = false; // the row's line end was met
        while (true) {
            QString cell;
            if (p < end && *p == u'"') {
                // Quoted: up to the lone closing quote, doubled quotes kept once.
                ++p;
                bool closed = false;
                const QChar* from = p;
                while (p < end) {
                    if (*p == u'"') {
                        cell.append(from, p - from);
                        // A doubled quote ends one run of text and starts the next: "a""b" yields
                        // a"b.
                        if (p + 1 < end && p[1] == u'"') {
                            cell += u'"';
                            p += 2;
                            from = p;
                            continue;
                        }
                        ++p;
                        closed = true;
                        break;
                    }
                    // A quoted cell may span lines, so the count moves on here while row.line
                    // stays at the row's start.
                    if (*p == u'\n')
                        ++line;
                    ++p;
                }
                // Text that ends inside quotes counts as a cut-off row, not as broken quoting.
                if (!closed) {
                    table.tornLine = row.line;
                    return table;
                }
                if (p < end && *p != u',' && *p != u'\n' &&
                    !(*p == u'\r' && p + 1 < end && p[1] == u'\n')) {
                    // A CR as the very last character is half a line end: the file was cut between
                    // CR and LF, so the row is torn.
                    if (*p == u'\r' && p + 1 == end) {
                        table.tornLine = row.line;
                        return table;
                    }
                    table.status = CsvTable::Status::BrokenQuotes;
                    table.errorLine = line;
                    return table;
                }
            } else {
                const QChar* from = p;
                while (p < end && *p != u',' && *p != u'\n') {
                    if (*p == u'"') {
                        table.status = CsvTable::Status::BrokenQuotes;
                        table.errorLine = line;
                        return table;
                    }
                    ++p;
                }
                const QChar* to = p;
                if (p < end && *p == u'\n' && to > from && to[-1] == u'\r')
                    --to;
                cell = QString(from, to - from);
            }
            row.cells << guarded(std::move(cell));
            if (p == end)
                break;
            // A comma always opens another cell, so "a,\n" has two, the second empty.
            if (*p == u',') {
                ++p;
                continue;
            }
            // A CR can stand here only after a quoted cell, and the check above made sure an LF
            // follows; the unquoted branch has already stepped past its own.
            if (*p == u'\r')
                ++p;
            ++p; // the LF
            ++line;
            ended = true;
            break;
        }
        if (!ended) {
            table.tornLine = row.line;
            return table;
        }
        each(row);
    }
    return table;
}
