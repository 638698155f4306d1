#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Reads back what results/Csv writes: RFC 4180, UTF-8, cells separated by
// commas, a quoted cell's quotes doubled. Lines end with CR LF as written, or
// LF alone (a file saved again by a tool). Every cell is read back by the
// files' one rule: an apostrophe at its start is dropped.
//
// The file is read a chunk at a time and each row handed on as soon as it is
// whole, so no more than a line is held; the first fault ends the reading.

struct CsvRow {
    QStringList cells;
    int line = 0; // where the row begins in the file, from 1
};

// The most bytes a cell, and a line (its line end aside), may hold: what the
// program writes is far shorter, and a file with more is refused.
inline constexpr int kMaxCsvCellBytes = 4096;
inline constexpr int kMaxCsvLineBytes = 65536;

struct CsvTable {
    enum class Status {
        Ok,
        NotText,       // bytes that are not UTF-8
        BrokenQuotes,  // a quote inside an unquoted cell, or text after a closing quote
        UnclosedQuote, // a quote that swallows the lines below its own
        CellTooLong,
        LineTooLong,
        Unreadable, // the device failed: errorText
    };
    Status status = Status::Ok;
    std::vector<CsvRow> rows;
    // The line of a last row that has no line end (cut off); it is not in rows.
    int tornLine = 0;
    int errorLine = 0; // where the fault is, for all but Unreadable
    QString errorText;
};

// Rows from a device, one at a time. A file's or a buffer's device: a read
// that gives nothing is its end.
class CsvReader {
public:
    explicit CsvReader(QIODevice& device);
    // The next row; false at the end of the file, at a torn last line or at a
    // fault, which result() then tells (its rows stay empty).
    bool next(CsvRow& row);
    const CsvTable& result() const { return m_result; }

private:
    bool fill();
    int peek() { return m_at < m_size || fill() ? int(uchar(m_chunk[std::size_t(m_at)])) : -1; }
    int get() {
        const int c = peek();
        m_at += c >= 0;
        return c;
    }
    bool fail(CsvTable::Status status, int line);
    bool end(int tornLine);
    bool cell(CsvRow& row, QByteArrayView bytes, int line);

    QIODevice& m_device;
    std::vector<char> m_chunk;
    qint64 m_size = 0;
    qint64 m_at = 0;
    bool m_eof = false;
    bool m_started = false;
    bool m_done = false;
    int m_line = 1;
    CsvTable m_result;
};

CsvTable ReadCsv(const QByteArray& bytes);

// The same, each row handed to `each` as soon as it is read instead of kept
// in `rows` (a long file is never held as cells all at once).
CsvTable ReadCsvRows(const QByteArray& bytes, const std::function<void(CsvRow&)>& each);
CsvTable ReadCsvRows(QIODevice& device, const std::function<void(CsvRow&)>& each);
