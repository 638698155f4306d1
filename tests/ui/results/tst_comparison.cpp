#include "ComparisonCases.h"
#include "TestSupport.h"
#include "results/Comparison.h"

#include <QComboBox>
#include <QTest>

#include <memory>

class TestComparison : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;

    FormView& f() { return fixture->f(); }

    void setControls(const QString& confidence, int trials, int minExposure, int maxExposure) {
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        f().cbPaEx4->setEditText(QString::number(trials));
        f().cbPaEx8->setEditText(confidence);
        QVERIFY(TestSupport::keepParameters(f()));
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    // A new window for every row: nothing of one verdict reaches the next.
    void init() { fixture = std::make_unique<TestSupport::FormFixture>(); }
    void cleanup() { fixture.reset(); }

    // The decision over every step of the series, as shown to the operator.
    // Right answers per step are given from the first step on; the steps
    // outside the series hold shares that would disagree.
    void decision_data() { ComparisonCases::addRows(); }
    void decision() {
        const ComparisonCases::Case c = ComparisonCases::current();
        QCOMPARE(c.series1.size(), c.maxStep() - c.minStep() + 1);
        QCOMPARE(c.series2.size(), c.series1.size());

        setControls(c.confidence, c.trials, c.minExposure, c.maxExposure);
        auto& m = f().state.ResultMatrix;
        m = c.matrix();
        const auto before = m;

        const bool same = c.firstDisagreeing == 0;
        QCOMPARE(FirstDisagreeingStep(m, c.minStep(), c.maxStep(), c.trials,
                                      ConfidenceFactor(c.confidence)),
                 c.firstDisagreeing);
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
