// Cells and lines as the program's CSV files hold them.

#include "results/Csv.h"

#include <QTest>

// Pins down, byte for byte, how CsvCell, CsvLine and CsvText write text as CSV. The cell rows
// settle UTF-8, quoting and the guard against formulas; the line rows add commas and the closing
// CR LF; text() joins whole lines into a table. Qt Test runs cell() and line() once for each row
// of the _data method of the same name, so a new case needs only a new row.
class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void cell_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("digits") << "4711" << QByteArray("4711");
        QTest::newRow("empty answer") << "" << QByteArray("");
        QTest::newRow("a quote, doubled") << "A\"B" << QByteArray("\"A\"\"B\"");
        // Four quotes: the one in the text is doubled, then the pair is enclosed in two more.
        QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"");
        QTest::newRow("a comma") << "1,2" << QByteArray("\"1,2\"");
        QTest::newRow("a semicolon") << "a;b" << QByteArray("\"a;b\"");
        QTest::newRow("Cyrillic in UTF-8")
            << "ПРАВИЛЬНО"
            << QByteArray("\xD0\x9F\xD0\xA0\xD0\x90\xD0\x92\xD0\x98\xD0\x9B\xD0\xAC"
                          "\xD0\x9D\xD0\x9E");
        QTest::newRow("LF inside") << "A\nB" << QByteArray("\"A\nB\"");
        QTest::newRow("CR LF inside") << "A\r\nB" << QByteArray("\"A\r\nB\"");
        // A spreadsheet may run a cell with such a first character as a formula, so an apostrophe
        // goes in front. The guarded cell is also quoted, though nothing else in it asks for that,
        // and a plain -1 is treated the same way.
        QTest::newRow("formula =") << "=1+2" << QByteArray("\"'=1+2\"");
        QTest::newRow("formula +") << "+7" << QByteArray("\"'+7\"");
        QTest::newRow("formula -") << "-1" << QByteArray("\"'-1\"");
        QTest::newRow("formula @") << "@A1" << QByteArray("\"'@A1\"");
        QTest::newRow("formula tab") << "\tX" << QByteArray("\"'\tX\"");
        QTest::newRow("formula CR") << "\rX" << QByteArray("\"'\rX\"");
        // An apostrophe already there gets another, so this text stays distinct from a guarded =A.
        QTest::newRow("an apostrophe first") << "'=A" << QByteArray("\"''=A\"");
        QTest::newRow("formula with quote and comma")
            << "=\"a\"," << QByteArray("\"'=\"\"a\"\",\"");
        QTest::newRow("= later in the cell") << "A=B" << QByteArray("A=B");
        QTest::newRow("- later in the cell") << "2-1" << QByteArray("2-1");
        QTest::newRow("the table's corner") << "N\\P(t)" << QByteArray("N\\P(t)");
        QTest::newRow("decimal point") << "0.5" << QByteArray("0.5");
        QTest::newRow("blanks kept") << " 4 " << QByteArray(" 4 ");
    }
    void cell() {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(CsvCell(text), written);
    }

    void line_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("one cell") << QStringList{"a"} << QByteArray("a\r\n");
        // Unquoted, this line would be a bare CR LF, which a reader could take for no record.
        QTest::newRow("one empty cell, not an empty line")
            << QStringList{""} << QByteArray("\"\"\r\n");
        QTest::newRow("two empty cells") << QStringList{"", ""} << QByteArray(",\r\n");
        QTest::newRow("empty cells kept")
            << QStringList{"a", "", "b,c", ""} << QByteArray("a,,\"b,c\",\r\n");
        QTest::newRow("a stimulus of the widest set")
            << QStringList{"\",;-", "\",;-"} << QByteArray("\"\"\",;-\",\"\"\",;-\"\r\n");
    }
    void line() {
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, written);
        QCOMPARE(CsvLine(cells), written);
    }

    void text() {
        QCOMPARE(CsvText({{"N\\P(t)", "P(55)"}, {"1", "0.5"}}),
                 QByteArray("N\\P(t),P(55)\r\n1,0.5\r\n"));
        // No rows give no bytes, not even a line end.
        QCOMPARE(CsvText({}), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
