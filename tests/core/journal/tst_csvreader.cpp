// The CSV the program writes, read back cell for cell: quoting, the formula
// guard's apostrophe, line ends, and the ways a file can be broken.

#include "journal/CsvReader.h"
#include "results/Csv.h"

#include <QBuffer>
#include <QTest>

#include <random>

namespace {

// A device that gives a few bytes at a time, so rows and cells are cut at
// every place by the reads.
class Trickle : public QIODevice {
public:
    explicit Trickle(QByteArray bytes) : m_bytes(std::move(bytes)) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 n = std::min({most, qint64(m_random() % 7 + 1), m_bytes.size() - m_at});
        std::copy_n(m_bytes.constData() + m_at, n, data);
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    std::mt19937 m_random{3};
};

} // namespace

class TestCsvReader : public QObject {
    Q_OBJECT
private slots:
    void writtenCellsReadBack_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("plain") << QStringList{"group", "1", "18", "4711"};
        QTest::newRow("quotes and separators") << QStringList{"a\"b", "x,y", "p;q", "\"\""};
        QTest::newRow("line ends in a cell") << QStringList{"+\r\n", "a\nb", "\r"};
        // Cells that already begin with an apostrophe are here because the reader must take off
        // the guard and nothing more: 'quoted has to keep its own.
        QTest::newRow("formula guards")
            << QStringList{"=1+2", "+1", "-5@", "@A", "\tx", "'quoted", "''", "'"};
        QTest::newRow("empty cells") << QStringList{"", "", "x", ""};
        QTest::newRow("one empty cell") << QStringList{""};
        QTest::newRow("Cyrillic") << QStringList{"Циф. и бук.", "Все символы"};
    }
    void writtenCellsReadBack() {
        QFETCH(QStringList, cells);
        const QStringList header{"h"};
        // The same cells are written twice so that the second copy's line number depends on how
        // many lines the first one took up.
        const CsvTable t = ReadCsv(CsvLine(header) + CsvLine(cells) + CsvLine(cells));
        QCOMPARE(t.status, CsvTable::Status::Ok);
        QCOMPARE(t.tornLine, 0);
        QCOMPARE(int(t.rows.size()), 3);
        QCOMPARE(t.rows[1].cells, cells);
        QCOMPARE(t.rows[2].cells, cells);
        // Lines are counted in the file, a cell's own line ends included.
        const int linesInRow = int(CsvLine(cells).count('\n'));
        QCOMPARE(t.rows[1].line, 2);
        QCOMPARE(t.rows[2].line, 2 + linesInRow);
    }

    // Read a few bytes at a time, and in chunks of a long file, the rows are
    // those of the whole bytes at once, a byte order mark, line ends in
    // cells and a torn last line included.
    void readsAcrossReads() {
        const QStringList cells{"+\r\n", "a\"b", "x,y", "Циф. и бук.", "", "=1", "\r"};
        QByteArray bytes = "\xEF\xBB\xBF" + CsvLine({"h1", "h2", "h3"});
        for (int i = 0; i < 20000; ++i)
            bytes += CsvLine({cells[i % cells.size()], QString::number(i), cells[(i * 7) % 5]});
        bytes += "\"torn";
        QVERIFY(bytes.size() > 4 * 64 * 1024);
        std::vector<CsvRow> rows;
        Trickle trickle(bytes);
        const CsvTable read =
            ReadCsvRows(trickle, [&rows](CsvRow& row) { rows.push_back(std::move(row)); });
        const CsvTable whole = ReadCsv(bytes);
        QCOMPARE(read.status, CsvTable::Status::Ok);
        QCOMPARE(read.tornLine, whole.tornLine);
        QVERIFY(read.tornLine > 20000);
        QCOMPARE(rows.size(), whole.rows.size());
        QCOMPARE(int(rows.size()), 20001);
        QCOMPARE(rows[0].cells, (QStringList{"h1", "h2", "h3"}));
        for (std::size_t i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].cells, whole.rows[i].cells);
            QCOMPARE(rows[i].line, whole.rows[i].line);
            const int k = int(i) - 1;
            QCOMPARE(rows[i].cells, (QStringList{cells[k % cells.size()], QString::number(k),
                                                 cells[(k * 7) % 5]}));
        }
    }

    // The literal is in two pieces because the a after \xBF is a hexadecimal digit and would be
    // read into the escape. The mark must not stick to the first cell, and the CR LF inside quotes
    // stays as it is.
    void lineEnds() {
        // LF alone, as a tool saving the file again may write it; a byte order mark.
        const CsvTable t = ReadCsv("\xEF\xBB\xBF"
                                   "a,b\nc,\"d\r\ne\"\n");
        QCOMPARE(t.status, CsvTable::Status::Ok);
        QCOMPARE(int(t.rows.size()), 2);
        QCOMPARE(t.rows[0].cells, (QStringList{"a", "b"}));
        QCOMPARE(t.rows[1].cells, (QStringList{"c", "d\r\ne"}));
    }

    void brokenFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("torn");
        QTest::addColumn<int>("wholeRows");
        const int ok = int(CsvTable::Status::Ok);
        const int quotes = int(CsvTable::Status::BrokenQuotes);
        QTest::newRow("no line end at the end")
            << QByteArray("a,b\r\nc,d\r\ne,f") << ok << 0 << 3 << 2;
        QTest::newRow("cut after CR") << QByteArray("a,b\r\nc,d\r") << ok << 0 << 2 << 1;
        QTest::newRow("cut inside quotes") << QByteArray("a,b\r\n\"c") << ok << 0 << 2 << 1;
        QTest::newRow("cut inside quotes after a line end")
            << QByteArray("a,b\r\n\"c\r\n") << ok << 0 << 2 << 1;
        // Line ends swallowed with lines after them: not a line cut off.
        QTest::newRow("a quote left open over the lines below")
            << QByteArray("a,b\r\n\"c\r\nd\r\ne,f\r\n") << int(CsvTable::Status::UnclosedQuote) << 2
            << 0 << 0;
        QTest::newRow("a quote left open over a cell's size")
            << QByteArray("a,b\r\nc,\"d\r\n" + QByteArray(5000, 'e') + "\"\r\n")
            << int(CsvTable::Status::UnclosedQuote) << 2 << 0 << 0;
        QTest::newRow("cut after a closing quote") << QByteArray("a\r\n\"c\"") << ok << 0 << 2 << 1;
        QTest::newRow("quote inside a cell")
            << QByteArray("a,b\r\nc,d\"e\r\n") << quotes << 2 << 0 << 0;
        QTest::newRow("text after the closing quote")
            << QByteArray("a\r\nb\r\n\"c\"d\r\n") << quotes << 3 << 0 << 0;
        QTest::newRow("not UTF-8")
            << QByteArray("a,\xff\xfe\r\n") << int(CsvTable::Status::NotText) << 1 << 0 << 0;
        QTest::newRow("not UTF-8 inside a quoted cell's second line")
            << QByteArray("a\r\nb,\"c\nd\xc3\"\r\n") << int(CsvTable::Status::NotText) << 3 << 0
            << 0;
        QTest::newRow("a cell too long")
            << QByteArray("a\r\nb\r\n" + QByteArray(4097, 'c') + "\r\n")
            << int(CsvTable::Status::CellTooLong) << 3 << 0 << 0;
        QTest::newRow("a line too long")
            << QByteArray("a\r\n" + (QByteArray(4000, 'c') + ',').repeated(17) + "\r\n")
            << int(CsvTable::Status::LineTooLong) << 2 << 0 << 0;
    }
    void brokenFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(int, line);
        QFETCH(int, torn);
        QFETCH(int, wholeRows);
        const CsvTable t = ReadCsv(bytes);
        QCOMPARE(int(t.status), status);
        QCOMPARE(t.errorLine, line);
        QCOMPARE(t.tornLine, torn);
        if (status == int(CsvTable::Status::Ok))
            QCOMPARE(int(t.rows.size()), wholeRows);
    }
};

QTEST_APPLESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
