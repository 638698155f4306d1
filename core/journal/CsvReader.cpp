#include "journal/CsvReader.h"

#include <QBuffer>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

QString guarded(QString cell) {
    if (cell.startsWith(QLatin1Char('\'')))
        cell.remove(0, 1);
    return cell;
}

// The line, from `line` on, of a cell's first byte that is not UTF-8.
int badTextLine(QByteArrayView cell, int line) {
    for (const QByteArrayView piece : cell.toByteArray().split('\n')) {
        if (!piece.isValidUtf8())
            return line;
        ++line;
    }
    return line;
}

} // namespace

CsvReader::CsvReader(QIODevice& device) : m_device(device), m_chunk(std::size_t(kChunkBytes)) {}

bool CsvReader::fill() {
    if (m_eof)
        return false;
    const qint64 n = m_device.read(m_chunk.data(), kChunkBytes);
    if (n <= 0) {
        m_eof = true;
        if (n < 0) {
            m_result.status = CsvTable::Status::Unreadable;
            m_result.errorText = m_device.errorString();
        }
        return false;
    }
    m_size = n;
    m_at = 0;
    return true;
}

bool CsvReader::fail(CsvTable::Status status, int line) {
    m_done = true;
    // A device that failed first is the reason.
    if (m_result.status == CsvTable::Status::Ok) {
        m_result.status = status;
        m_result.errorLine = line;
    }
    return false;
}

bool CsvReader::end(int tornLine) {
    m_done = true;
    if (m_result.status == CsvTable::Status::Ok)
        m_result.tornLine = tornLine;
    return false;
}

bool CsvReader::cell(CsvRow& row, QByteArrayView bytes, int line) {
    if (!bytes.isValidUtf8())
        return fail(CsvTable::Status::NotText, badTextLine(bytes, line));
    row.cells << guarded(QString::fromUtf8(bytes));
    return true;
}

bool CsvReader::next(CsvRow& row) {
    if (m_done)
        return false;
    QByteArray bytes;
    if (!m_started) {
        m_started = true;
        // A byte order mark, as an editor may add it; bytes that only begin
        // like one are the first cell's.
        const char bom[] = "\xEF\xBB\xBF";
        while (bytes.size() < 3 && peek() == int(uchar(bom[bytes.size()])))
            bytes += char(get());
        if (bytes.size() == 3)
            bytes.clear();
    }
    if (peek() < 0 && bytes.isEmpty())
        return end(0);

    row.cells.clear();
    row.line = m_line;
    qsizetype lineBytes = bytes.size();
    while (true) {
        const int cellLine = m_line;
        QByteArrayView text;
        int c = peek();
        if (c == '"' && bytes.isEmpty()) {
            // Quoted: up to the lone closing quote, doubled quotes kept once.
            get();
            ++lineBytes;
            bool closed = false;
            while ((c = get()) >= 0) {
                ++lineBytes;
                if (c == '"') {
                    if (peek() != '"') {
                        closed = true;
                        break;
                    }
                    get();
                    ++lineBytes;
                } else if (c == '\n') {
                    ++m_line;
                }
                bytes += char(c);
                if (bytes.size() > kMaxCsvCellBytes)
                    // Over a cell's size across line ends: a quote left open.
                    return fail(bytes.contains('\n') ? CsvTable::Status::UnclosedQuote
                                                     : CsvTable::Status::CellTooLong,
                                cellLine);
            }
            text = bytes;
            if (!closed) {
                // Open to the end: the last line cut off, unless it swallowed
                // lines below its own.
                QByteArrayView swallowed(bytes);
                if (swallowed.endsWith('\n'))
                    swallowed.chop(1);
                if (swallowed.contains('\n'))
                    return fail(CsvTable::Status::UnclosedQuote, cellLine);
                return end(row.line);
            }
            c = peek();
            if (c == '\r') {
                get();
                c = peek();
                if (c < 0)
                    return end(row.line);
                if (c != '\n')
                    return fail(CsvTable::Status::BrokenQuotes, m_line);
            } else if (c >= 0 && c != ',' && c != '\n') {
                return fail(CsvTable::Status::BrokenQuotes, m_line);
            }
        } else {
            // Up to a comma, a line end or the end; most cells lie whole in
            // the chunk at hand and are read in place.
            while (true) {
                const char* const from = m_chunk.data() + m_at;
                const char* const to = m_chunk.data() + m_size;
                const char* p = from;
                while (p < to && *p != ',' && *p != '\n' && *p != '"')
                    ++p;
                m_at += p - from;
                lineBytes += p - from;
                if (p < to && bytes.isEmpty()) {
                    text = QByteArrayView(from, p - from);
                    break;
                }
                bytes.append(from, p - from);
                text = bytes;
                // One byte more for the CR of a line end.
                if (p < to || bytes.size() > kMaxCsvCellBytes + 1 || !fill())
                    break;
            }
            c = peek();
            if (c == '\n' && text.endsWith('\r')) {
                text.chop(1);
                --lineBytes;
            }
            if (text.size() > kMaxCsvCellBytes)
                return fail(CsvTable::Status::CellTooLong, cellLine);
            if (c == '"')
                return fail(CsvTable::Status::BrokenQuotes, m_line);
        }
        if (lineBytes > kMaxCsvLineBytes)
            return fail(CsvTable::Status::LineTooLong, row.line);
        if (c < 0)
            return end(row.line);
        if (!cell(row, text, cellLine))
            return false;
        bytes.clear();
        get(); // the comma or the LF
        if (c == '\n') {
            ++m_line;
            return true;
        }
        ++lineBytes;
    }
}

CsvTable ReadCsvRows(QIODevice& device, const std::function<void(CsvRow&)>& each) {
    CsvReader reader(device);
    CsvRow row;
    while (reader.next(row))
        each(row);
    return reader.result();
}

CsvTable ReadCsvRows(const QByteArray& bytes, const std::function<void(CsvRow&)>& each) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadCsvRows(buffer, each);
}

CsvTable ReadCsv(const QByteArray& bytes) {
    std::vector<CsvRow> rows;
    CsvTable table = ReadCsvRows(bytes, [&rows](CsvRow& row) { rows.push_back(std::move(row)); });
    table.rows = std::move(rows);
    return table;
}
