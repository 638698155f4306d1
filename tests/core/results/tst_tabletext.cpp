// The table's clipboard text from its cell texts and a selection, without a
// grid or a window.

#include "results/TableText.h"

#include <QTest>

// Checks the tab-separated text TableCopyText makes of one fixed grid under different selections.
// Each row of text_data() pairs a list of ranges with the expected text, and text() compares the
// two. The list type is declared to Qt's meta-type system here because a test data column needs
// that.
Q_DECLARE_METATYPE(QList<CellRange>)

namespace {
// Two series over three exposures, as the grid shows them.
const QList<QStringList> kTwoByThree = {
    {"N\\P(t)", "P(55)", "P(110)", "P(165)"},
    {"1", "0,5", "0,25", "1"},
    {"2", "0", "0,12", "0,75"},
};
} // namespace

class TestTableText : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        QTest::addColumn<QList<CellRange>>("selection");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no selection: everything")
            << QList<CellRange>{}
            << "N\\P(t)\tP(55)\tP(110)\tP(165)\n1\t0,5\t0,25\t1\n2\t0\t0,12\t0,75\n";
        QTest::newRow("one cell, with its headers")
            << QList<CellRange>{{2, 3, 2, 3}} << "N\\P(t)\tP(165)\n2\t0,75\n";
        // A range reads first row, first column, last row, last column, with the headers at index
        // 0: rows 1 to 2, columns 2 to 3.
        QTest::newRow("a block") << QList<CellRange>{{1, 2, 2, 3}}
                                 << "N\\P(t)\tP(110)\tP(165)\n1\t0,25\t1\n2\t0,12\t0,75\n";
        QTest::newRow("one row") << QList<CellRange>{{1, 1, 1, 3}}
                                 << "N\\P(t)\tP(55)\tP(110)\tP(165)\n1\t0,5\t0,25\t1\n";
        // Rows 1 and 2 and columns 1 and 3 are touched, so column 2 is dropped. The unselected 1
        // and 0 at the crossings become empty, but their tabs stay to keep the columns aligned.
        QTest::newRow("two cells apart: the rest of their rows and columns empty")
            << QList<CellRange>{{1, 1, 1, 1}, {2, 3, 2, 3}}
            << "N\\P(t)\tP(55)\tP(165)\n1\t0,5\t\n2\t\t0,75\n";
        QTest::newRow("two blocks side by side")
            << QList<CellRange>{{1, 1, 2, 1}, {1, 3, 2, 3}}
            << "N\\P(t)\tP(55)\tP(165)\n1\t0,5\t1\n2\t0\t0,75\n";
    }
    void text() {
        QFETCH(QList<CellRange>, selection);
        QFETCH(QString, expected);
        QCOMPARE(TableCopyText(kTwoByThree, selection), expected);
    }
};

QTEST_GUILESS_MAIN(TestTableText)
#include "tst_tabletext.moc"
