#include "TestSupport.h"
#include "results/ResultsTable.h"

#include <QComboBox>
#include <QLocale>
#include <QTest>

#include <memory>

using TestSupport::share;

namespace {

// Every cell gets a share that names its row and step: (row % 5) fifths
// plus step hundredths, so a cell from a wrong row or step shows.
int centsOf(int row, int step) {
    return (row % 5) * 20 + step;
}
QString centsText(int cents) {
    if (cents % 10 == 0)
        return QStringLiteral("0,%1").arg(cents / 10);
    return QStringLiteral("0,%1").arg(cents, 2, 10, QLatin1Char('0'));
}
} // namespace

class TestResultsTable : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    TfmForm& f() { return fixture->f(); }

    void setExperiment(int minExposure, int maxExposure, int subjects) {
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = subjects;
        auto& m = f().state.ResultMatrix;
        for (int r = 0; r < 100; ++r)
            for (int s = 1; s <= 18; ++s)
                m[r][s] = centsOf(r, s) / 100.0;
    }

    // The whole table against what the experiment holds.
    void verifyTable(int minExposure, int maxExposure, int subjects) {
        const TStringGrid& grid = *f().sgTab;
        const int minStep = minExposure / 55;
        const int columns = maxExposure / 55 - minStep + 1;
        QCOMPARE(grid.ColCount(), columns + 1);
        QCOMPARE(grid.RowCount(), subjects + 1);
        QCOMPARE(grid.Cell(0, 0), QStringLiteral("N\\P(t)"));
        for (int c = 1; c <= columns; ++c)
            QCOMPARE(grid.Cell(c, 0), QStringLiteral("P(%1)").arg(minExposure + 55 * (c - 1)));
        for (int r = 1; r <= subjects; ++r) {
            QCOMPARE(grid.Cell(0, r), QString::number(r));
            for (int c = 1; c <= columns; ++c)
                QCOMPARE(grid.Cell(c, r), centsText(centsOf(r - 1, minStep + c - 1)));
        }
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    // A new window for every test and row: no table of one reaches the next.
    void init() { fixture = std::make_unique<TestSupport::FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void bounds_data() {
        QTest::addColumn<int>("minExposure");
        QTest::addColumn<int>("maxExposure");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("firstHeader");
        QTest::addColumn<QString>("lastHeader");
        QTest::newRow("18 columns, individual form") << 55 << 990 << 2 << "P(55)"
                                                     << "P(990)";
        QTest::newRow("1 column, 100 subjects") << 550 << 550 << 100 << "P(550)"
                                                << "P(550)";
        QTest::newRow("18 columns, 100 subjects") << 55 << 990 << 100 << "P(55)"
                                                  << "P(990)";
        QTest::newRow("1 column, 1 subject") << 990 << 990 << 1 << "P(990)"
                                             << "P(990)";
        QTest::newRow("inner range") << 165 << 440 << 7 << "P(165)"
                                     << "P(440)";
    }
    void bounds() {
        QFETCH(int, minExposure);
        QFETCH(int, maxExposure);
        QFETCH(int, subjects);
        QFETCH(QString, firstHeader);
        QFETCH(QString, lastHeader);
        f().sgTab->hide();
        setExperiment(minExposure, maxExposure, subjects);
        const auto before = f().state.ResultMatrix;

        FillResultsTable(f());

        const TStringGrid& grid = *f().sgTab;
        QVERIFY(!grid.isHidden());
        // It only fills the grid; the flow's state is the flow's.
        QCOMPARE(f().state.Flow, FlowState::FormChoice);
        QCOMPARE(grid.Cell(1, 0), firstHeader);
        QCOMPARE(grid.Cell(grid.ColCount() - 1, 0), lastHeader);
        QCOMPARE(grid.Cell(0, grid.RowCount() - 1), QString::number(subjects));
        verifyTable(minExposure, maxExposure, subjects);
        QVERIFY(f().state.ResultMatrix == before);
        QCOMPARE(f().state.SubjectNo, subjects);
        // the operator reads the table and cannot change it
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < grid.ColCount(); ++c)
            QVERIFY(!(grid.item(grid.RowCount() - 1, c)->flags() & Qt::ItemIsEditable));
    }

    void refillAfterALargerTable() {
        setExperiment(55, 990, 100);
        FillResultsTable(f());
        verifyTable(55, 990, 100);

        setExperiment(330, 385, 2);
        FillResultsTable(f());
        verifyTable(330, 385, 2);
        QCOMPARE(f().sgTab->Cell(3, 0), QString());
        QCOMPARE(f().sgTab->Cell(1, 3), QString());
    }

    void shareTexts_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("trials");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 of 8: 12.5 rounds down to even") << 1 << 8 << "0,12";
        QTest::newRow("3 of 8: 37.5 rounds up to even") << 3 << 8 << "0,38";
        QTest::newRow("5 of 8") << 5 << 8 << "0,62";
        QTest::newRow("7 of 8") << 7 << 8 << "0,88";
        QTest::newRow("1 of 3") << 1 << 3 << "0,33";
        QTest::newRow("2 of 3") << 2 << 3 << "0,67";
        QTest::newRow("2 of 5: no trailing zero") << 2 << 5 << "0,4";
        QTest::newRow("3 of 20, a hair above 0.15") << 3 << 20 << "0,15";
        QTest::newRow("1 of 20") << 1 << 20 << "0,05";
        QTest::newRow("6 of 6, a hair below 1") << 6 << 6 << "1";
        QTest::newRow("9 of 9, a hair above 1") << 9 << 9 << "1";
        QTest::newRow("20 of 20") << 20 << 20 << "1";
        QTest::newRow("none right") << 0 << 10 << "0";
    }
    void shareTexts() {
        QFETCH(int, right);
        QFETCH(int, trials);
        QFETCH(QString, text);
        f().cbPaEx2->setEditText(QStringLiteral("110"));
        f().cbPaEx3->setEditText(QStringLiteral("165"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = 2;
        f().state.ResultMatrix = {};
        f().state.ResultMatrix[1][3] = share(right, trials);
        FillResultsTable(f());
        QCOMPARE(f().sgTab->Cell(2, 2), text);
        QCOMPARE(f().sgTab->Cell(1, 2), QStringLiteral("0"));
    }

    // The separator is the regional one: a point where the region uses one.
    void regionalSeparator() {
        QLocale::setDefault(QLocale::c());
        f().cbPaEx2->setEditText(QStringLiteral("55"));
        f().cbPaEx3->setEditText(QStringLiteral("55"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = 1;
        f().state.ResultMatrix[0][1] = share(3, 8);
        FillResultsTable(f());
        const QString text = f().sgTab->Cell(1, 1);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(text, QStringLiteral("0.38"));
    }
};

QTEST_MAIN(TestResultsTable)
#include "tst_table.moc"
