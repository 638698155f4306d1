// A journal file read as a table, row by row, its cells by column name.

#include "journal/JournalTable.h"

#include <QFile>

#include <optional>

namespace journal {

void Fail(JournalProblem problem, const QString& file, int line, const QStringList& detail) {
    throw Failure{{problem, file, line, detail}};
}

void Cells::bad(const QString& name) const {
    // The message carries the cell's text as well as the column's name; the text is empty when the
    // column is not in the file.
    Fail(JournalProblem::BadValue, m_file, m_row.line, {name, (*this)[name]});
}

int Cells::integer(const QString& name, int least, int most) const {
    bool ok = false;
    const int value = (*this)[name].toInt(&ok);
    // toInt also reports failure for an empty cell and for a number too large for an int, so both
    // end here.
    if (!ok || value < least || value > most)
        bad(name);
    return value;
}

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(JournalProblem::Unreadable, path, 0, {file.errorString()});
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and may return only part of the file, so the error
    // state is asked for separately.
    if (file.error() != QFileDevice::NoError)
        Fail(JournalProblem::Unreadable, path, 0, {file.errorString()});
    return bytes;
}

// The number in a fixed stretch of text, or -1 at the first character that is no ASCII digit. The
// caller must have checked that the stretch lies within the text.
int digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// As IsoTime writes it: 2026-12-23T13:05:07.250+03:00; other ISO 8601 forms
// through Qt's own reading.
QDateTime isoTime(const QString& text) {
    // The size comes first, so that the fixed positions after it all exist.
    if (text.size() == 29 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':' && text[19] == u'.' &&
        (text[23] == u'+' || text[23] == u'-') && text[26] == u':') {
        const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
        const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
        const int ms = digits(text, 20, 3), oh = digits(text, 24, 2), om = digits(text, 27, 2);
        const QDate date(y, mo, d);
        const QTime time(h, mi, s, ms);
        if (date.isValid() && time.isValid() && oh >= 0 && om >= 0 && oh < 24 && om < 60) {
            // Seconds east of UTC: +03:00 gives 10800, -03:30 gives -12600.
            const int offset = (text[23] == u'-' ? -1 : 1) * (oh * 3600 + om * 60);
            return QDateTime(date, time, Qt::OffsetFromUTC, offset);
        }
        // Text of exactly this shape with impossible numbers, such as month 13, is invalid at once
        // and not tried again through Qt.
        return {};
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace

int ReadTable(const QString& path, const QStringList& required,
              const std::function<void(const Cells&)>& each) {
    const QByteArray bytes = ReadAll(path);
    std::optional<Columns> columns;
    bool empty = true;
    // The first row becomes the header and later ones go to `each`. A Failure thrown inside the
    // callback leaves ReadTable at once, so the checks after this call are reached only when no
    // row was refused.
    const CsvTable csv = ReadCsvRows(bytes, [&](CsvRow& row) {
        empty = false;
        if (columns) {
            // Equal counts also keep every index that Columns gives within the row's cells.
            if (row.cells.size() != columns->count())
                Fail(JournalProblem::CellCount, path, row.line,
                     {QString::number(row.cells.size()), QString::number(columns->count())});
            // Cells holds references to the columns, the row and the path, so `each` must copy
            // what it needs and not keep the object.
            each(Cells(*columns, row, path));
            return;
        }
        const QStringList& header = row.cells;
        columns.emplace(header);
        int known = 0;
        for (const QString& name : required)
            known += columns->find(name) >= 0;
        if (known == 0) {
            // With no known column name, a first cell that looks like data (a form, or a leading
            // digit) means the header line is absent; anything else is taken for another kind of
            // file.
            const QString first = header.front();
            if (first == u"individual" || first == u"group" ||
                (!first.isEmpty() && first[0].isDigit()))
                Fail(JournalProblem::NoHeader, path, 1);
            Fail(JournalProblem::NotAJournal, path, 0);
        }
        for (const QString& name : required)
            if (columns->find(name) < 0)
                Fail(JournalProblem::MissingColumn, path, 1, {name});
    });
    // Rows may already have gone to `each` by now; the throw makes the caller drop them.
    if (csv.status == CsvTable::Status::NotText)
        Fail(JournalProblem::NotAJournal, path, 0);
    if (csv.status == CsvTable::Status::BrokenQuotes)
        Fail(JournalProblem::BrokenQuotes, path, csv.errorLine);
    if (empty)
        Fail(JournalProblem::NotAJournal, path, 0);
    return csv.tornLine;
}

ExperimentForm ReadForm(const Cells& c) {
    const QString text = c[QStringLiteral("form")];
    if (text == u"individual")
        return ExperimentForm::Individual;
    if (text == u"group")
        return ExperimentForm::Group;
    // No return is needed after this, as bad always throws.
    c.bad(QStringLiteral("form"));
}

QDateTime ReadTime(const Cells& c, const QString& name) {
    const QDateTime t = isoTime(c[name]);
    if (!t.isValid())
        c.bad(name);
    return t;
}

} // namespace journal
