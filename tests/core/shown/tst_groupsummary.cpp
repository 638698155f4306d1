// A group as a whole: its subjects' counts pooled step by step, and the
// quartiles of their thresholds against numpy's.

#include "shown/GroupSummary.h"

#include <QProcess>
#include <QTest>

#include <cmath>

namespace {

ShownRow Subject(const SeriesCounts& counts, double guessRate) {
    ShownRow row;
    row.counts = counts;
    row.guessRate = guessRate;
    return row;
}

ShownResults Group(std::vector<ShownRow> rows) {
    ShownResults shown;
    shown.state.Params.form = ExperimentForm::Group;
    shown.rows = std::move(rows);
    return shown;
}

// numpy's quantiles of the values (its default: linear, (n - 1)·p).
QList<double> Numpy(const QList<double>& values) {
    QStringList v;
    for (const double x : values)
        v << QString::number(x, 'g', 17);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import numpy; print(' '.join(repr(float(q)) for q in "
                            "numpy.quantile([%1], [0.25, 0.5, 0.75])))")
                 .arg(v.join(','))});
    p.waitForFinished(60000);
    QList<double> q;
    for (const QString& x : QString::fromUtf8(p.readAllStandardOutput()).split(' '))
        q << x.toDouble();
    return q;
}

} // namespace

class TestGroupSummary : public QObject {
    Q_OBJECT
private slots:
    // Subjects of a merge ran other steps (one PC 55-165 ms, another 110-220
    // ms, a step given twice): each step sums what every subject ran there.
    void pooledStepByStep() {
        const ShownResults shown = Group({Subject({{1, 0, 4}, {2, 1, 4}, {3, 4, 4}}, 0.1),
                                          Subject({{2, 2, 5}, {3, 3, 5}, {4, 5, 5}}, 0.1),
                                          Subject({{4, 1, 2}, {2, 0, 2}, {4, 2, 2}}, 0.1)});
        const std::optional<SeriesData> pooled = PooledCounts(shown);
        QVERIFY(pooled);
        QCOMPARE(pooled->guessRate, 0.1);
        QCOMPARE(pooled->counts, (SeriesCounts{{1, 0, 4}, {2, 3, 11}, {3, 7, 9}, {4, 8, 9}}));
    }

    // No group curve where guessing differs (digits and letters), for the
    // two series of one person, or for no subject at all.
    void noneToPool_data() {
        QTest::addColumn<bool>("individual");
        QTest::addColumn<double>("secondGuess");
        QTest::addColumn<bool>("pooled");
        QTest::newRow("digits and letters") << false << 1.0 / 26 << false;
        QTest::newRow("one digit each") << false << 0.1 << true;
        QTest::newRow("two series of one person") << true << 0.1 << false;
    }
    void noneToPool() {
        QFETCH(bool, individual);
        QFETCH(double, secondGuess);
        QFETCH(bool, pooled);
        ShownResults shown = Group(
            {Subject({{1, 0, 4}, {2, 4, 4}}, 0.1), Subject({{1, 1, 4}, {2, 3, 4}}, secondGuess)});
        if (individual)
            shown.state.Params.form = ExperimentForm::Individual;
        QCOMPARE(PooledCounts(shown).has_value(), pooled);
        QVERIFY(!PooledCounts(Group({})));
    }

    void quartilesAsNumpy_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("one") << QList<double>{212.5};
        QTest::newRow("two") << QList<double>{300, 100};
        QTest::newRow("odd, unsorted") << QList<double>{410, 77.7, 150, 260.25, 95};
        QTest::newRow("even, with ties") << QList<double>{120, 120, 88, 301.5, 120, 640, 55.5, 980};
    }
    void quartilesAsNumpy() {
        QFETCH(QList<double>, values);
        const Quartiles q = QuartilesOf(std::vector<double>(values.begin(), values.end()));
        const QList<double> numpy = Numpy(values);
        QCOMPARE(numpy.size(), 3);
        QCOMPARE(q.count, int(values.size()));
        QCOMPARE(q.lower, numpy[0]);
        QCOMPARE(q.median, numpy[1]);
        QCOMPARE(q.upper, numpy[2]);
    }

    void quartilesOfNothing() {
        const Quartiles q = QuartilesOf({});
        QCOMPARE(q.count, 0);
        QVERIFY(std::isnan(q.median));
    }
};

QTEST_GUILESS_MAIN(TestGroupSummary)
#include "tst_groupsummary.moc"
