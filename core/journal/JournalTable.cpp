// A journal file read as a table, row by row, its cells by column name.

#include "journal/JournalTable.h"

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

TableReader::TableReader(const QString& path, const QStringList& required)
    : m_path(path), m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly))
        Fail(JournalProblem::Unreadable, path, 0, {m_file.errorString()});
    m_csv.emplace(m_file);
    if (!m_csv->next(m_row)) {
        if (m_csv->result().status == CsvTable::Status::Unreadable)
            fail();
        // Empty, one line cut off, or no CSV text.
        Fail(JournalProblem::NotAJournal, path, 0);
    }
    const QStringList& header = m_row.cells;
    m_columns.emplace(header);
    int known = 0;
    for (const QString& name : required)
        known += m_columns->find(name) >= 0;
    if (known == 0) {
        const QString first = header.front();
        if (first == u"individual" || first == u"group" || (!first.isEmpty() && first[0].isDigit()))
            Fail(JournalProblem::NoHeader, path, 1);
        Fail(JournalProblem::NotAJournal, path, 0);
    }
    if (!m_columns->twice().isNull())
        Fail(JournalProblem::DuplicateColumn, path, 1, {m_columns->twice()});
    for (const QString& name : required)
        if (m_columns->find(name) < 0)
            Fail(JournalProblem::MissingColumn, path, 1, {name});
}

bool TableReader::next() {
    if (!m_csv->next(m_row)) {
        if (m_csv->result().status != CsvTable::Status::Ok)
            fail();
        return false;
    }
    if (m_row.cells.size() != m_columns->count())
        Fail(JournalProblem::CellCount, m_path, m_row.line,
             {QString::number(m_row.cells.size()), QString::number(m_columns->count())});
    return true;
}

void TableReader::fail() const {
    const CsvTable& csv = m_csv->result();
    const int line = csv.errorLine;
    switch (csv.status) {
    case CsvTable::Status::Unreadable:
        Fail(JournalProblem::Unreadable, m_path, 0, {csv.errorText});
    case CsvTable::Status::NotText:
        Fail(JournalProblem::InvalidText, m_path, line);
    case CsvTable::Status::UnclosedQuote:
        Fail(JournalProblem::UnclosedQuote, m_path, line);
    case CsvTable::Status::CellTooLong:
        Fail(JournalProblem::CellTooLong, m_path, line, {QString::number(kMaxCsvCellBytes)});
    case CsvTable::Status::LineTooLong:
        Fail(JournalProblem::LineTooLong, m_path, line, {QString::number(kMaxCsvLineBytes)});
    case CsvTable::Status::BrokenQuotes:
    case CsvTable::Status::Ok:
        break;
    }
    Fail(JournalProblem::BrokenQuotes, m_path, line);
}

int ReadTable(const QString& path, const QStringList& required,
              const std::function<void(const Cells&)>& each) {
    TableReader table(path, required);
    while (table.next())
        each(table.cells());
    return table.tornLine();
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
