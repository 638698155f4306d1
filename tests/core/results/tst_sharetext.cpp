// A share as its table cell writes it, without a window: hundredths, halves to
// the even neighbour, the decimal comma of the Russian settings.

#include "Shares.h"
#include "results/ShareText.h"

#include <QLocale>
#include <QTest>

using TestSupport::share;

// Checks the text ShareCellText gives for shares from none to all right. Most inputs come from
// share(), so they carry the rounding error of a scored share, and the expected texts show that it
// does not reach the cell. The default locale is set once, before the first row, because the
// expected decimal comma depends on it.
class TestShareText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void cellText_data() {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << "0";
        QTest::newRow("all") << 1.0 << "1";
        QTest::newRow("all of 9 as scored, a hair above 1") << share(9, 9) << "1";
        QTest::newRow("two fifths") << share(2, 5) << "0,4";
        QTest::newRow("three fifths as scored") << share(3, 5) << "0,6";
        // 0.125 is exact in binary, so this is a true tie: 12.5 goes down to the even 12, where
        // rounding halves up would give 0,13. The next row's 37.5 goes up to 38.
        QTest::newRow("1 of 8: 12.5 to 12") << share(1, 8) << "0,12";
        QTest::newRow("3 of 8: 37.5 to 38") << share(3, 8) << "0,38";
        QTest::newRow("a third") << share(1, 3) << "0,33";
        QTest::newRow("two thirds") << share(2, 3) << "0,67";
        QTest::newRow("one of 20") << share(1, 20) << "0,05";
        QTest::newRow("19 of 20") << share(19, 20) << "0,95";
    }
    void cellText() {
        QFETCH(double, share);
        QFETCH(QString, text);
        QCOMPARE(ShareCellText(share), text);
    }
};

QTEST_GUILESS_MAIN(TestShareText)
#include "tst_sharetext.moc"
