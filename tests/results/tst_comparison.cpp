#include "TestSupport.h"
#include "results/Comparison.h"

#include <QComboBox>
#include <QTest>

#include <cmath>
#include <memory>

using TestSupport::share;

namespace {} // namespace

class TestComparison : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;

    TfmForm& f() { return fixture->f(); }

    void setControls(const QString& confidence, int trials, int minExposure, int maxExposure) {
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        f().cbPaEx4->setEditText(QString::number(trials));
        f().cbPaEx8->setEditText(confidence);
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        fixture = std::make_unique<TestSupport::FormFixture>();
    }
    void cleanupTestCase() { fixture.reset(); }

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

    // The decision over every step of the series, as shown to the operator.
    // Right answers per step are given from the first step on; the steps
    // outside the series hold shares that would disagree.
    void decision_data() {
        QTest::addColumn<QString>("confidence");
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("minExposure");
        QTest::addColumn<int>("maxExposure");
        QTest::addColumn<QList<int>>("series1");
        QTest::addColumn<QList<int>>("series2");
        QTest::addColumn<int>("firstDisagreeing"); // 0: the series are the same

        const QList<int> curve{0, 1, 3, 4, 5};
        for (const char* confidence : {"0,6827", "0,9000", "0,9545", "0,9900", "0,9973"})
            QTest::addRow("identical series at %s", confidence)
                << QString::fromLatin1(confidence) << 5 << 55 << 275 << curve << curve << 0;
        QTest::newRow("both 0") << "0,9545" << 10 << 550 << 550 << QList<int>{0} << QList<int>{0}
                                << 0;
        QTest::newRow("both 1, n 5")
            << "0,9545" << 5 << 550 << 550 << QList<int>{5} << QList<int>{5} << 0;
        QTest::newRow("both 1 of 20 as scored")
            << "0,9545" << 20 << 550 << 660 << QList<int>{20, 20, 20} << QList<int>{20, 20, 20}
            << 0;
        QTest::newRow("both 1 of 9 as scored")
            << "0,6827" << 9 << 55 << 55 << QList<int>{9} << QList<int>{9} << 0;
        QTest::newRow("0.05 / 0.95 at 0,9545")
            << "0,9545" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 2;
        QTest::newRow("0.05 / 0.95 at 0,9900")
            << "0,9900" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
        QTest::newRow("0.05 / 0.95 at 0,9973")
            << "0,9973" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
        QTest::newRow("series 2 contains series 1")
            << "0,9545" << 2 << 165 << 165 << QList<int>{0} << QList<int>{1} << 3;
        QTest::newRow("containment swapped")
            << "0,9545" << 2 << 165 << 165 << QList<int>{1} << QList<int>{0} << 0;
        QTest::newRow("n 4 at 0,6827: lower end on 0")
            << "0,6827" << 4 << 220 << 220 << QList<int>{0} << QList<int>{2} << 0;
        QTest::newRow("n 4 at 0,9545: lower end below 0")
            << "0,9545" << 4 << 220 << 220 << QList<int>{0} << QList<int>{2} << 4;
        QTest::newRow("1 against 0.8")
            << "0,9545" << 5 << 990 << 990 << QList<int>{5} << QList<int>{4} << 18;
        QTest::newRow("0.8 against 1")
            << "0,9545" << 5 << 990 << 990 << QList<int>{4} << QList<int>{5} << 0;
        QTest::newRow("first step disagrees, later ones agree")
            << "0,9545" << 5 << 55 << 165 << QList<int>{5, 0, 3} << QList<int>{4, 0, 3} << 1;
        QTest::newRow("first step disagrees, later ones too")
            << "0,9545" << 5 << 55 << 165 << QList<int>{5, 5, 5} << QList<int>{4, 4, 4} << 1;
        QTest::newRow("disagreement in the middle")
            << "0,9545" << 5 << 55 << 165 << QList<int>{0, 5, 5} << QList<int>{0, 4, 4} << 2;
        QTest::newRow("disagreement at the last step")
            << "0,9545" << 5 << 55 << 990
            << QList<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}
            << QList<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 4} << 18;
    }
    void decision() {
        QFETCH(QString, confidence);
        QFETCH(int, trials);
        QFETCH(int, minExposure);
        QFETCH(int, maxExposure);
        QFETCH(QList<int>, series1);
        QFETCH(QList<int>, series2);
        QFETCH(int, firstDisagreeing);
        const int minStep = minExposure / 55;
        const int maxStep = maxExposure / 55;
        QCOMPARE(series1.size(), maxStep - minStep + 1);
        QCOMPARE(series2.size(), series1.size());

        setControls(confidence, trials, minExposure, maxExposure);
        auto& m = f().state.ResultMatrix;
        m = {};
        for (int s = 1; s <= 18; ++s) {
            // disagreeing shares outside the series
            m[0][s] = 0.0;
            m[1][s] = 0.5;
        }
        for (int i = 0; i < series1.size(); ++i) {
            m[0][minStep + i] = share(series1[i], trials);
            m[1][minStep + i] = share(series2[i], trials);
        }
        const auto before = m;

        const bool same = firstDisagreeing == 0;
        QCOMPARE(FirstDisagreeingStep(m, minStep, maxStep, trials, ConfidenceFactor(confidence)),
                 firstDisagreeing);
        QCOMPARE(SeriesAreSame(f()), same);

        fixture->recorder.clear();
        ShowComparisonConclusion(f());
        QCOMPARE(fixture->recorder.messages,
                 QStringList{same ? AgreementText() : DifferenceText()});
        // run again on the same matrix: the same verdict, nothing changed
        ShowComparisonConclusion(f());
        QCOMPARE(fixture->recorder.messages.size(), 2);
        QCOMPARE(fixture->recorder.messages.at(1), fixture->recorder.messages.at(0));
        QVERIFY(m == before);
    }
};

QTEST_MAIN(TestComparison)
#include "tst_comparison.moc"
