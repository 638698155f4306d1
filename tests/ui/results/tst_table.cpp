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
double centsOf(int row, int step) {
    // Row 6, step 3 gives (1 * 20 + 3) / 100 = 0.23. The largest value is 0.98, so two decimals
    // always suffice and rounding plays no part. Rows five apart are alike.
    return ((row % 5) * 20 + step) / 100.0;
}

// Row 0 is the header row, so grid row n shows matrix row n - 1.
QStringList rowTexts(const TStringGrid& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.ColCount(); ++c)
        texts << grid.Cell(c, row);
    return texts;
}
QList<QStringList> tableTexts(const TStringGrid& grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        rows << rowTexts(grid, r);
    return rows;
}

// The full range: 18 steps of 55 ms, ending at 18 * 55 = 990.
const QStringList kAllHeaders{"N\\P(t)", "P(55)",  "P(110)", "P(165)", "P(220)", "P(275)", "P(330)",
                              "P(385)",  "P(440)", "P(495)", "P(550)", "P(605)", "P(660)", "P(715)",
                              "P(770)",  "P(825)", "P(880)", "P(935)", "P(990)"};
// Matrix row 0, where the share is the step over a hundred. Step 10 reads "0,1" because the
// trailing zero is dropped.
const QStringList kFirstRowAllSteps{"1",    "0,01", "0,02", "0,03", "0,04", "0,05", "0,06",
                                    "0,07", "0,08", "0,09", "0,1",  "0,11", "0,12", "0,13",
                                    "0,14", "0,15", "0,16", "0,17", "0,18"};
} // namespace

class TestResultsTable : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }

    // Enters the range as the operator would and keeps it, then sets the number of subjects and
    // the matrix directly.
    void setExperiment(int minExposure, int maxExposure, int subjects) {
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = subjects;
        auto& m = f().state.ResultMatrix;
        // All 100 rows and 18 steps are filled, whatever the range and the subjects, so a cell
        // taken from outside them shows a wrong number instead of a zero.
        for (int r = 0; r < 100; ++r)
            for (int s = 1; s <= 18; ++s)
                m[r][s] = centsOf(r, s);
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // An adaptive row (steps of unequal trials, some none) shows P where
    // trials ran and an empty cell where none did, and each cell tells its
    // trials in its tooltip, as does a hand-edited ascending row with a step
    // of more trials; an ascending row of N at every step is as without the
    // results on show. The saved table keeps its columns.
    void stepsRunAndTheirTrials_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("stepTwoTrials");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("adaptive") << int(ExposureMethod::Adaptive) << 7
                                  << QStringList{"1", "", "0,71", "", "0,2"}
                                  << QStringList{
                                         "испытаний: 0, верных: 0", "испытаний: 7, верных: 5",
                                         "испытаний: 0, верных: 0", "испытаний: 5, верных: 1"};
        QTest::newRow("ascending, a step of 7 trials")
            << int(ExposureMethod::Ascending) << 7 << QStringList{"1", "0", "0,71", "0", "0,2"}
            << QStringList{"испытаний: 5, верных: 0", "испытаний: 7, верных: 5",
                           "испытаний: 5, верных: 0", "испытаний: 5, верных: 1"};
        QTest::newRow("ascending, 5 at every step")
            << int(ExposureMethod::Ascending) << 5 << QStringList{"1", "0", "0,6", "0", "0,2"}
            << QStringList{"", "", "", ""};
    }
    void stepsRunAndTheirTrials() {
        QFETCH(int, method);
        QFETCH(int, stepTwoTrials);
        QFETCH(QStringList, row);
        QFETCH(QStringList, tips);
        const int stepTwoRight = stepTwoTrials == 7 ? 5 : 3;
        const ShownResults shown = TestSupport::OneSeriesShown(
            ExposureMethod(method), 55, 220,
            ExposureMethod(method) == ExposureMethod::Adaptive
                ? SeriesCounts{{2, stepTwoRight, stepTwoTrials}, {4, 1, 5}}
                : SeriesCounts{{1, 0, 5}, {2, stepTwoRight, stepTwoTrials}, {3, 0, 5}, {4, 1, 5}});
        const ExperimentState& state = shown.state;

        TStringGrid grid;
        FillResultsTable(grid, state, &shown);
        QCOMPARE(rowTexts(grid, 1), row);
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(grid.CellToolTip(c, 1), tips[c - 1]);
        QCOMPARE(grid.CellToolTip(0, 0), QString());
        const QList<QStringList> saved = ResultsTableRows(state, QLatin1Char('.'), &shown);
        QCOMPARE(saved[0].size(), 5);
        QCOMPARE(saved[1].size(), 5);
        if (ExposureMethod(method) == ExposureMethod::Ascending) {
            TStringGrid without;
            FillResultsTable(without, state);
            QCOMPARE(tableTexts(grid), tableTexts(without));
        }
    }
    // A new window for every test and row: no table of one reaches the next.
    void init() { fixture = std::make_unique<TestSupport::FormFixture>(); }
    void cleanup() { fixture.reset(); }

    // Smallest and largest tables in both directions, and a range that touches neither end. The
    // counts include the header row and column.
    void bounds_data() {
        QTest::addColumn<int>("minExposure");
        QTest::addColumn<int>("maxExposure");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<int>("colCount");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("lastRow");
        QTest::newRow("18 columns, individual form")
            << 55 << 990 << 2 << 19 << 3 << kAllHeaders << kFirstRowAllSteps
            << QStringList{"2",    "0,21", "0,22", "0,23", "0,24", "0,25", "0,26",
                           "0,27", "0,28", "0,29", "0,3",  "0,31", "0,32", "0,33",
                           "0,34", "0,35", "0,36", "0,37", "0,38"};
        // 550 ms is step 10. The last subject is matrix row 99, and 99 % 5 = 4 gives 0.80 + 0.10 =
        // 0.9.
        QTest::newRow("1 column, 100 subjects")
            << 550 << 550 << 100 << 2 << 101 << QStringList{"N\\P(t)", "P(550)"}
            << QStringList{"1", "0,1"} << QStringList{"100", "0,9"};
        QTest::newRow("18 columns, 100 subjects")
            << 55 << 990 << 100 << 19 << 101 << kAllHeaders << kFirstRowAllSteps
            << QStringList{"100",  "0,81", "0,82", "0,83", "0,84", "0,85", "0,86",
                           "0,87", "0,88", "0,89", "0,9",  "0,91", "0,92", "0,93",
                           "0,94", "0,95", "0,96", "0,97", "0,98"};
        // With one subject the first and the last row are the same row.
        QTest::newRow("1 column, 1 subject")
            << 990 << 990 << 1 << 2 << 2 << QStringList{"N\\P(t)", "P(990)"}
            << QStringList{"1", "0,18"} << QStringList{"1", "0,18"};
        // 165 to 440 ms are steps 3 to 8: six columns and the header make 7. Subject 7 is matrix
        // row 6, hence 0.23 to 0.28.
        QTest::newRow("inner range")
            << 165 << 440 << 7 << 7 << 8
            << QStringList{"N\\P(t)", "P(165)", "P(220)", "P(275)", "P(330)", "P(385)", "P(440)"}
            << QStringList{"1", "0,03", "0,04", "0,05", "0,06", "0,07", "0,08"}
            << QStringList{"7", "0,23", "0,24", "0,25", "0,26", "0,27", "0,28"};
    }
    void bounds() {
        QFETCH(int, minExposure);
        QFETCH(int, maxExposure);
        QFETCH(int, subjects);
        QFETCH(int, colCount);
        QFETCH(int, rowCount);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, lastRow);
        // Hidden beforehand, so the check below proves that filling brings the grid into view.
        f().sgTab->hide();
        setExperiment(minExposure, maxExposure, subjects);
        // A copy, to show that filling the table leaves the shares untouched.
        const auto before = f().state.ResultMatrix;

        FillResultsTable(f());

        const TStringGrid& grid = *f().sgTab;
        QVERIFY(!grid.isHidden());
        // It only fills the grid; the flow's state is the flow's.
        QCOMPARE(f().state.Flow, FlowState::FormChoice);
        QCOMPARE(grid.ColCount(), colCount);
        QCOMPARE(grid.RowCount(), rowCount);
        QCOMPARE(rowTexts(grid, 0), headers);
        QCOMPARE(rowTexts(grid, 1), firstRow);
        QCOMPARE(rowTexts(grid, rowCount - 1), lastRow);
        QVERIFY(f().state.ResultMatrix == before);
        QCOMPARE(f().state.SubjectNo, subjects);
        // the operator reads the table and cannot change it
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        // The triggers belong to the view and the flags to the items, so both are checked; the
        // last row stands for the rest.
        for (int c = 0; c < grid.ColCount(); ++c)
            QVERIFY(!(grid.item(grid.RowCount() - 1, c)->flags() & Qt::ItemIsEditable));
    }

    // Every cell of a table inside the exposure range: the steps outside it
    // never show, each row takes its own row of the matrix.
    void wholeTableOfAnInnerRange() {
        // Subjects 1 and 6, like 2 and 7, have equal rows, because centsOf repeats every five
        // rows.
        setExperiment(165, 440, 7);
        FillResultsTable(f());
        QCOMPARE(tableTexts(*f().sgTab),
                 (QList<QStringList>{
                     {"N\\P(t)", "P(165)", "P(220)", "P(275)", "P(330)", "P(385)", "P(440)"},
                     {"1", "0,03", "0,04", "0,05", "0,06", "0,07", "0,08"},
                     {"2", "0,23", "0,24", "0,25", "0,26", "0,27", "0,28"},
                     {"3", "0,43", "0,44", "0,45", "0,46", "0,47", "0,48"},
                     {"4", "0,63", "0,64", "0,65", "0,66", "0,67", "0,68"},
                     {"5", "0,83", "0,84", "0,85", "0,86", "0,87", "0,88"},
                     {"6", "0,03", "0,04", "0,05", "0,06", "0,07", "0,08"},
                     {"7", "0,23", "0,24", "0,25", "0,26", "0,27", "0,28"}}));
    }

    // Shrinks a table of 100 subjects and 18 steps to one of 2 and 2, where nothing of the first
    // may remain.
    void refillAfterALargerTable() {
        setExperiment(55, 990, 100);
        FillResultsTable(f());
        QCOMPARE(f().sgTab->ColCount(), 19);
        QCOMPARE(f().sgTab->RowCount(), 101);

        setExperiment(330, 385, 2);
        FillResultsTable(f());
        QCOMPARE(tableTexts(*f().sgTab), (QList<QStringList>{{"N\\P(t)", "P(330)", "P(385)"},
                                                             {"1", "0,06", "0,07"},
                                                             {"2", "0,26", "0,27"}}));
        // Cell takes the column first. Both places lie just outside the new table; in the larger
        // one they held "P(165)" and "0,41".
        QCOMPARE(f().sgTab->Cell(3, 0), QString());
        QCOMPARE(f().sgTab->Cell(1, 3), QString());
    }

    // Shares are shown to two decimals, and a tie goes to the even digit. Eighths are exact in
    // binary, so their halves are true ties: 62.5 goes to 62 and 87.5 to 88.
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
        // 110 and 165 ms are steps 2 and 3, so step 3 is grid column 2, and matrix row 1 is grid
        // row 2.
        f().cbPaEx2->setEditText(QStringLiteral("110"));
        f().cbPaEx3->setEditText(QStringLiteral("165"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = 2;
        // Cleared, so the neighbouring cell must read a plain "0" and a share put in the wrong
        // column would show.
        f().state.ResultMatrix = {};
        f().state.ResultMatrix[1][3] = share(right, trials);
        FillResultsTable(f());
        QCOMPARE(f().sgTab->Cell(2, 2), text);
        QCOMPARE(f().sgTab->Cell(1, 2), QStringLiteral("0"));
    }

    // The separator is the regional one: a point where the region uses one.
    void regionalSeparator() {
        // Set before the table is filled, since the separator goes into the cell text at that
        // time.
        QLocale::setDefault(QLocale::c());
        f().cbPaEx2->setEditText(QStringLiteral("55"));
        f().cbPaEx3->setEditText(QStringLiteral("55"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = 1;
        f().state.ResultMatrix[0][1] = share(3, 8);
        FillResultsTable(f());
        // The text is taken first and the locale put back before the comparison, which leaves the
        // test on failure and would otherwise pass the changed locale on to later tests. The share
        // 3 of 8 is 0.375, a tie that rounds to 0.38.
        const QString text = f().sgTab->Cell(1, 1);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(text, QStringLiteral("0.38"));
    }
};

QTEST_MAIN(TestResultsTable)
#include "tst_table.moc"
