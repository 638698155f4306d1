#pragma once

// A journal file read as a table: its header checked for the columns a
// reading needs, each row handed on as cells found by column name, and the
// failure that ends a reading at the file and line at fault. The cells'
// readers that trial and series rows share (the form, a time) are here too.
// Used by the journal reader's own files alone.

#include "journal/CsvReader.h"
#include "journal/JournalReader.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace journal {

// Thrown by Fail and caught where the journal is read.
struct Failure {
    JournalError error;
};

[[noreturn]] void Fail(JournalProblem problem, const QString& file, int line,
                       const QStringList& detail = {});

// The columns of a header, by name.
class Columns {
public:
    Columns(const QStringList& header) : m_count(header.size()) {
        for (qsizetype i = 0; i < header.size(); ++i)
            if (m_index.contains(header[i]) && m_twice.isNull())
                m_twice = header[i];
            else
                m_index.insert(header[i], int(i));
    }
    int count() const { return int(m_count); }
    int find(const QString& name) const { return m_index.value(name, -1); }
    // The first name met twice; null when none is.
    const QString& twice() const { return m_twice; }

private:
    qsizetype m_count;
    QHash<QString, int> m_index;
    QString m_twice;
};

// One row's cells by column name.
class Cells {
public:
    Cells(const Columns& columns, const CsvRow& row, const QString& file)
        : m_columns(columns), m_row(row), m_file(file) {}
    int line() const { return m_row.line; }
    const QString& file() const { return m_file; }
    bool has(const QString& name) const { return m_columns.find(name) >= 0; }
    // Empty when the column is not in the file.
    QString operator[](const QString& name) const {
        const int i = m_columns.find(name);
        return i < 0 ? QString() : m_row.cells[i];
    }
    // A value the column cannot hold: fails at this row.
    [[noreturn]] void bad(const QString& name) const;
    // An integer within least..most, or bad.
    int integer(const QString& name, int least, int most) const;

private:
    const Columns& m_columns;
    const CsvRow& m_row;
    const QString& m_file;
};

// A file whose header names every one of `required`, read a row at a time:
// opening it reads and checks the header, each next() a row, checked for its
// count of cells. A fault fails at its line; one before the header is whole
// (a picture, a PDF, any file that is not CSV text) makes the file no journal.
class TableReader {
public:
    TableReader(const QString& path, const QStringList& required);
    bool next(); // false at the end of the file
    Cells cells() const { return Cells(*m_columns, m_row, m_path); }
    // The line of a last row cut off, or 0; known at the end.
    int tornLine() const { return m_csv->result().tornLine; }

private:
    [[noreturn]] void fail() const;

    QString m_path;
    QFile m_file;
    std::optional<CsvReader> m_csv;
    std::optional<Columns> m_columns;
    CsvRow m_row;
};

// The rows of a file read by a TableReader, each handed to `each`; the line
// of a last row cut off, or 0.
int ReadTable(const QString& path, const QStringList& required,
              const std::function<void(const Cells&)>& each);

// The "form" cell: individual or group.
ExperimentForm ReadForm(const Cells& c);
// A time as IsoTime writes it, or another ISO 8601 form.
QDateTime ReadTime(const Cells& c, const QString& name);

} // namespace journal
