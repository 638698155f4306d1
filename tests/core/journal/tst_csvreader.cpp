// The CSV the program writes, read back cell for cell: quoting, the formula
// guard's apostrophe, line ends, and the ways a file can be broken.

#include "journal/CsvReader.h"
#include "results/Csv.h"

#include <QTest>

// Checks ReadCsv from two sides: against CsvLine, whose output must come back unchanged, and
// against bytes written out by hand that CsvLine would not produce or that were cut short. A table
// carries a status, the line of an error, the line of an unfinished last row and the rows, and the
// tests look at these together. A torn end leaves the status Ok and costs only the last row, while
// misplaced quotes or bytes that are not text fail the reading.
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

    // The column line is where the quotes break, torn is where an unfinished last row begins, and
    // 0 means none. wholeRows counts the first row too: a,b then c,d then a torn e,f gives 2.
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
        QTest::newRow("cut inside quotes") << QByteArray("a,b\r\n\"c\r\nd") << ok << 0 << 2 << 1;
        // The closing quote alone does not finish a row: without a line end after it, more of the
        // row could be lost.
        QTest::newRow("cut after a closing quote") << QByteArray("a\r\n\"c\"") << ok << 0 << 2 << 1;
        QTest::newRow("quote inside a cell")
            << QByteArray("a,b\r\nc,d\"e\r\n") << quotes << 2 << 0 << 0;
        QTest::newRow("text after the closing quote")
            << QByteArray("a\r\nb\r\n\"c\"d\r\n") << quotes << 3 << 0 << 0;
        QTest::newRow("not UTF-8")
            << QByteArray("a,\xff\xfe\r\n") << int(CsvTable::Status::NotText) << 0 << 0 << 0;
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
        // A failed reading is judged by its status and line alone, so the 0 in wholeRows of those
        // rows is not compared.
        if (status == int(CsvTable::Status::Ok))
            QCOMPARE(int(t.rows.size()), wholeRows);
    }
};

QTEST_APPLESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
