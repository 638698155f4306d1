// The arithmetic of the two-series test without a window: the factors of the
// confidence texts, the interval ends, and the verdicts' texts.

#include "ComparisonCases.h"
#include "Shares.h"
#include "results/ComparisonTest.h"

#include <QTest>

#include <cmath>

using TestSupport::share;

class TestComparisonTest : public QObject {
    Q_OBJECT
private slots:
    // The first step at which series 2 leaves series 1's interval, without a window.
    void firstDisagreeingStep_data() { ComparisonCases::addRows(); }
    void firstDisagreeingStep() {
        const ComparisonCases::Case c = ComparisonCases::current();
        QCOMPARE(FirstDisagreeingStep(c.matrix(), c.minStep(), c.maxStep(), c.trials,
                                      ConfidenceFactor(c.confidence)),
                 c.firstDisagreeing);
    }

    void verdictTexts() {
        const QString agreement = AgreementText();
        const QString difference = DifferenceText();
        for (const QString& text : {agreement, difference}) {
            QCOMPARE(text.size(), 227);
            QVERIFY(text.startsWith(u"Изменение исследовавшихся в работе параметров"));
            // The only double gap is the one before "вероятности".
            QCOMPARE(text.count(u"  "), 1);
            QVERIFY(text.contains(u"изменениям  вероятности правильного"));
            QVERIFY(!text.contains(u"   "));
        }
        QVERIFY(agreement.contains(u"сериях) не привило к существенным"));
        QVERIFY(agreement.endsWith(u"Кривые принадлежат к одной генеральной совокупности."));
        QVERIFY(difference.contains(u"сериях) привило к существенным"));
        QVERIFY(difference.endsWith(u"Кривые не принадлежат к одной генеральной совокупности."));
    }

    // Ends of the interval as the form's controls and matrix give them.
    void intervalEnds_data() {
        QTest::addColumn<QString>("confidence");
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("right");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("tolerance");
        // sigma of a half is exactly 0.5, so the upper end is 0.5 + z / 2
        QTest::newRow("z 1") << "0,6827" << 2 << 1 << 0.0 << 1.0 << 0.0;
        QTest::newRow("z 1.645") << "0,9000" << 2 << 1 << 0.5 - 0.8225 << 0.5 + 0.8225 << 1e-12;
        QTest::newRow("z 2") << "0,9545" << 2 << 1 << -0.5 << 1.5 << 0.0;
        QTest::newRow("z 2.577, not 2.576")
            << "0,9900" << 2 << 1 << 0.5 - 1.2885 << 0.5 + 1.2885 << 1e-12;
        QTest::newRow("z 3") << "0,9973" << 2 << 1 << -1.0 << 2.0 << 0.0;
        QTest::newRow("spread does not narrow with n")
            << "0,9545" << 20 << 10 << -0.5 << 1.5 << 1e-12;
        QTest::newRow("0.05 of 20 at 0,9545") << "0,9545" << 20 << 1 << -0.386 << 0.486 << 1e-3;
        QTest::newRow("0.95 of 20 at 0,9545") << "0,9545" << 20 << 19 << 0.514 << 1.386 << 1e-3;
        QTest::newRow("0.05 of 20 at 0,9900") << "0,9900" << 20 << 1 << -0.512 << 0.612 << 1e-3;
        QTest::newRow("0.95 of 20 at 0,9900") << "0,9900" << 20 << 19 << 0.388 << 1.512 << 1e-3;
        QTest::newRow("none right") << "0,9973" << 5 << 0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("all of 5 right") << "0,9545" << 5 << 5 << 1.0 << 1.0 << 0.0;
        QTest::newRow("0.8 of 5") << "0,9545" << 5 << 4 << 0.0 << 1.6 << 1e-12;
        // 9 and 20 additions of 1/n end a hair above 1
        QTest::newRow("all of 9 right") << "0,9973" << 9 << 9 << 1.0 << 1.0 << 1e-15;
        QTest::newRow("all of 20 right") << "0,9973" << 20 << 20 << 1.0 << 1.0 << 1e-15;
    }
    void intervalEnds() {
        QFETCH(QString, confidence);
        QFETCH(int, trials);
        QFETCH(int, right);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, tolerance);
        const double factor = ConfidenceFactor(confidence);
        const double low = IntervalLower(share(right, trials), trials, factor);
        const double high = IntervalUpper(share(right, trials), trials, factor);
        QVERIFY2(std::abs(low - lower) <= tolerance, qPrintable(QString::number(low, 'g', 17)));
        QVERIFY2(std::abs(high - upper) <= tolerance, qPrintable(QString::number(high, 'g', 17)));
    }

    // A share a hair above 1 makes the sum under the root negative; the spread
    // is 0 there, as in exact arithmetic, never NaN.
    void spreadOfAShareAboveOne_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<int>("trials");
        QTest::newRow("9 of 9 as scored") << share(9, 9) << 9;
        QTest::newRow("20 of 20 as scored") << share(20, 20) << 20;
        QTest::newRow("next real above 1") << std::nextafter(1.0, 2.0) << 5;
    }
    void spreadOfAShareAboveOne() {
        QFETCH(double, p);
        QFETCH(int, trials);
        QVERIFY(p > 1.0); // the fault this guards against is real
        QCOMPARE(ShareSpread(p, trials), 0.0);
        QCOMPARE(IntervalLower(p, trials, 3.0), p);
        QCOMPARE(IntervalUpper(p, trials, 3.0), p);
    }
};

QTEST_GUILESS_MAIN(TestComparisonTest)
#include "tst_comparisontest.moc"
