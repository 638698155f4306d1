#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Reads back what results/Csv writes: RFC 4180, UTF-8, cells separated by
// commas, a quoted cell's quotes doubled. Lines end with CR LF as written, or
// LF alone (a file saved again by a tool). Every cell is read back by the
// files' one rule: an apostrophe at its start is dropped.

struct CsvRow {
    QStringList cells;
    int line = 0; // where the row begins in the file, from 1
};

struct CsvTable {
    enum class Status {
        Ok,
        NotText,      // not UTF-8
        BrokenQuotes, // at errorLine
    };
    Status status = Status::Ok;
    std::vector<CsvRow> rows;
    // The line of a last row that has no line end (cut off); it is not in rows.
    int tornLine = 0;
    int errorLine = 0;
};

CsvTable ReadCsv(const QByteArray& bytes);

// The same, each row handed to `each` as soon as it is read instead of kept
// in `rows` (a long file is never held as cells all at once).
CsvTable ReadCsvRows(const QByteArray& bytes, const std::function<void(CsvRow&)>& each);
