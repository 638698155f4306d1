/*
 * Checks, row by row, whether two series of shares are judged the same, by three routes that must
 * agree: the step search on the matrix, the yes/no answer for the form and the message the
 * operator sees. decision_data supplies counts of right answers and the expected step; decision
 * puts them into the form's controls and ResultMatrix and compares the results. The form is built
 * anew for each row and exists only between init and cleanup.
 */
#include "TestSupport.h"
#include "results/Comparison.h"

#include <QComboBox>
#include <QTest>

#include <memory>

using TestSupport::share;

class TestComparison : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;

    // Usable only between init and cleanup; outside them fixture is null.
    TfmForm& f() { return fixture->f(); }

    void setControls(const QString& confidence, int trials, int minExposure, int maxExposure) {
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        f().cbPaEx4->setEditText(QString::number(trials));
        f().cbPaEx8->setEditText(confidence);
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    // A new window for every row: nothing of one verdict reaches the next.
    void init() { fixture = std::make_unique<TestSupport::FormFixture>(); }
    // Assigning a new fixture over a live one would build the new one first and destroy the old
    // one after, and the old recorder's destructor would then remove the message handler the new
    // one had just installed. Resetting here keeps the two from overlapping.
    void cleanup() { fixture.reset(); }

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
        // Exposure 110 is step 110 / 55 = 2; the expected number is that step, not a position in
        // the list. The next two rows keep the shares and raise only the confidence, which turns
        // the verdict.
        QTest::newRow("0.05 / 0.95 at 0,9545")
            << "0,9545" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 2;
        QTest::newRow("0.05 / 0.95 at 0,9900")
            << "0,9900" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
        QTest::newRow("0.05 / 0.95 at 0,9973")
            << "0,9973" << 20 << 110 << 110 << QList<int>{1} << QList<int>{19} << 0;
        // One right answer of 2 against none: the verdict depends on which series comes first, so
        // the swapped row expects 0.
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
        // The series part only at step 18, 5 of 5 against 4 of 5, so a search that stopped short
        // of maxStep would return 0.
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
        // A failed QCOMPARE leaves the function, so the loop that fills the matrix cannot index
        // past either list. Exposures 550 to 660 give steps 10 to 12 and need three entries.
        QCOMPARE(series1.size(), maxStep - minStep + 1);
        QCOMPARE(series2.size(), series1.size());

        // The calls that are handed only the form get confidence, trials and range from here;
        // FirstDisagreeingStep takes them as arguments.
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
        // A copy, not a reference, so the last check can show that judging left the matrix alone.
        const auto before = m;

        // Steps count from 1, which leaves 0 free to mean no disagreement.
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
