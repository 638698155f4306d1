#include "TestSupport.h"
#include "results/ResultsCopy.h"
#include "results/ResultsTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {
// Cells of the table below that a test selects: (row, column) as the grid counts.
using Cells = QList<QPoint>;

} // namespace

class TestResultsCopy : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }

    // The table of an ended experiment, filled as the end of it fills it.
    void fillTable(bool group, int minExposure, int maxExposure, int subjects,
                   const std::function<double(int row, int step)>& share) {
        (group ? f().rbFoEx2 : f().rbFoEx1)->setChecked(true);
        // Exposures go in steps of 55, so 55 to 165 gives steps 1 to 3 and 55 to 990 gives all 18.
        // The parameters have to be kept before FillResultsTable runs, or the grid would not match
        // them.
        f().cbPaEx2->setEditText(QString::number(minExposure));
        f().cbPaEx3->setEditText(QString::number(maxExposure));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = subjects;
        // The whole matrix is written, also past the subjects and steps in use, so that a table
        // reading too far shows a wrong value and not a plausible zero.
        for (int r = 0; r < 100; ++r)
            for (int s = 1; s <= 18; ++s)
                f().state.ResultMatrix[r][s] = share(r, s);
        FillResultsTable(f());
    }
    void fillTwoByThree() {
        // Two series over three exposures (steps 1..3); the steps beyond must not show.
        const double shares[2][4] = {{9, 0.5, 0.25, 1.0}, {9, 0.0, 0.125, 0.75}};
        // Steps start at 1, so the 9 in front of each row of shares is never asked for. Neither 9
        // nor the 7 given to the other cells can be a share, so either would stand out in the
        // table.
        fillTable(false, 55, 165, 2,
                  [&](int r, int s) { return r < 2 && s < 4 ? shares[r][s] : 7.0; });
    }
    void select(const Cells& cells) {
        // Select adds to what is already selected, hence the clearing first. With no cells given
        // the selection stays empty, which is the case where the whole table is copied.
        f().sgTab->clearSelection();
        for (const QPoint& cell : cells)
            f().sgTab->selectionModel()->select(f().sgTab->model()->index(cell.x(), cell.y()),
                                                QItemSelectionModel::Select);
    }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    void init() {
        fixture = std::make_unique<TestSupport::FormFixture>();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup() { fixture.reset(); }

    // What the operator does in the window reaches the clipboard: Ctrl+C on
    // the table, or its context menu.
    void tableToClipboard_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QString>("expected");
        // The heading row and the label column go along with any selection. The share 0.125 lies
        // halfway between two hundredths and is shown as 0,12, while 0.375 in the report's test
        // becomes 0,38: such ties go to the even digit.
        const QString all = "N\\P(t)\tP(55)\tP(110)\tP(165)\n1\t0,5\t0,25\t1\n2\t0\t0,12\t0,75\n";
        const QString one = "N\\P(t)\tP(110)\n2\t0,12\n";
        const QString block = "N\\P(t)\tP(55)\tP(110)\n1\t0,5\t0,25\n2\t0\t0,12\n";
        for (const bool byMenu : {false, true}) {
            const char* how = byMenu ? "menu" : "Ctrl+C";
            QTest::addRow("%s, nothing selected", how) << byMenu << Cells{} << all;
            // Row 2, column 2 is the second series at 110 ms, so its text keeps just that heading,
            // the label 2 and 0,12.
            QTest::addRow("%s, one cell", how) << byMenu << Cells{{2, 2}} << one;
            QTest::addRow("%s, a block", how)
                << byMenu << Cells{{1, 1}, {1, 2}, {2, 1}, {2, 2}} << block;
        }
    }
    void tableToClipboard() {
        QFETCH(bool, byMenu);
        QFETCH(Cells, cells);
        QFETCH(QString, expected);
        fixture->show();
        fillTwoByThree();
        select(cells);
        TStringGrid* grid = f().sgTab;
        if (byMenu) {
            // The call both picks the copy item and returns the texts of the whole menu, so this
            // also fixes the items and their order.
            QCOMPARE(
                TestSupport::contextMenu(grid->viewport(), {20, 20}, QStringLiteral("Копировать")),
                (QStringList{QStringLiteral("Копировать"), QStringLiteral("Сохранить…"),
                             QStringLiteral("Открыть папку записей"),
                             QStringLiteral("Открыть записи…"), QStringLiteral("Аппроксимация…"),
                             QStringLiteral("Сохранить отчёт…")}));
        } else {
            // Focus may arrive later than the call, so the key waits for it.
            grid->setFocus();
            QTRY_VERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Copying leaves the table as it was.
        QCOMPARE(grid->Cell(2, 2), QStringLiteral("0,12"));
        // A label column and three exposures; a heading row and two series.
        QCOMPARE(grid->ColCount(), 4);
        QCOMPARE(grid->RowCount(), 3);
    }

    void newTableDropsOldSelection() {
        fixture->show();
        fillTwoByThree();
        select({{1, 3}});
        QCOMPARE(TableCopyText(*f().sgTab), QStringLiteral("N\\P(t)\tP(165)\n1\t1\n"));
        // The same table is filled again without clearing the selection here. If the old cell
        // stayed selected, the copy would hold one column and not all three.
        fillTwoByThree();
        CopyResultsTable(*f().sgTab);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "N\\P(t)\tP(55)\tP(110)\tP(165)\n1\t0,5\t0,25\t1\n2\t0\t0,12\t0,75\n");
    }

    void largestTable() {
        // Shares that name their cell: (row % 5) fifths plus step hundredths.
        fillTable(true, 55, 990, 100, [](int r, int s) { return ((r % 5) * 20 + s) / 100.0; });
        CopyResultsTable(*f().sgTab);
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 102); // 101 rows, each ended by a line break
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[0], "N\\P(t)\tP(55)\tP(110)\tP(165)\tP(220)\tP(275)\tP(330)\tP(385)\t"
                           "P(440)\tP(495)\tP(550)\tP(605)\tP(660)\tP(715)\tP(770)\tP(825)\t"
                           "P(880)\tP(935)\tP(990)");
        QCOMPARE(lines[1], "1\t0,01\t0,02\t0,03\t0,04\t0,05\t0,06\t0,07\t0,08\t0,09\t0,1\t"
                           "0,11\t0,12\t0,13\t0,14\t0,15\t0,16\t0,17\t0,18");
        // Subject 53 is matrix row 52, and 52 % 5 = 2 gives 40 hundredths plus the step: 0,41 at
        // step 1, 0,5 at step 10 with its last zero dropped, 0,58 at step 18.
        QCOMPARE(lines[53], "53\t0,41\t0,42\t0,43\t0,44\t0,45\t0,46\t0,47\t0,48\t0,49\t0,5\t"
                            "0,51\t0,52\t0,53\t0,54\t0,55\t0,56\t0,57\t0,58");
        QCOMPARE(lines[100], "100\t0,81\t0,82\t0,83\t0,84\t0,85\t0,86\t0,87\t0,88\t0,89\t0,9\t"
                             "0,91\t0,92\t0,93\t0,94\t0,95\t0,96\t0,97\t0,98");
        for (int r = 1; r <= 100; ++r) {
            const QStringList fields = lines[r].split('\t');
            // The label and 18 steps. This loop checks the shape of the lines whose shares are not
            // spelled out above.
            QCOMPARE(fields.size(), 19);
            QCOMPARE(fields[0], QString::number(r));
        }
    }

    // The graph's menu is there only while the graph is; its image is the work area's.
    // Before an experiment the menu holds the window's "Метод" alone.
    void graphMenu_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("preview at start") << "preview" << false << QStringList{"Метод"};
        QTest::newRow("table over the work area") << "table" << false << QStringList{};
        QTest::newRow("group still running") << "running" << false << QStringList{};
        QTest::newRow("graph of two series") << "graph" << true << QStringList{};
        QTest::newRow("empty axes of a group of three") << "group" << true << QStringList{};
    }
    void graphMenu() {
        QFETCH(QString, state);
        QFETCH(bool, offered);
        QFETCH(QStringList, others);
        fixture->show();
        const auto half = [](int, int) { return 0.5; };
        if (state == u"table") {
            fillTable(false, 55, 990, 2, half);
        } else if (state == u"graph" || state == u"group") {
            fillTable(state == u"group", 55, 990, state == u"group" ? 3 : 2, half);
            f().btOk6Click();
        } else if (state == u"running") {
            f().rbFoEx2->setChecked(true);
            QVERIFY(TestSupport::keepParameters(f()));
            f().state.SubjectNo = 1;
        }
        TPaintBox* box = f().pbGraph;
        if (offered) {
            // The graph is drawn: a white ground where the preview is black,
            // and the vertical axis at x 24.
            QTRY_COMPARE(TestSupport::pixel(*box, 10, 10), QColor(clWhite));
            QCOMPARE(TestSupport::pixel(*box, 24, 200), QColor(clBlack));
        }
        const QStringList menu =
            TestSupport::contextMenu(box, {100, 100}, QStringLiteral("Копировать график"));
        if (!offered) {
            QCOMPARE(menu, others);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            return;
        }
        QCOMPARE(
            menu,
            (QStringList{QStringLiteral("Копировать график"), QStringLiteral("Сохранить график…"),
                         QStringLiteral("Открыть папку записей"), QStringLiteral("Открыть записи…"),
                         QStringLiteral("Показать аппроксимацию"),
                         QStringLiteral("Сохранить отчёт…")}));
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 box->image().convertToFormat(QImage::Format_RGB32));
        // Nothing of the window changed on the way.
        QVERIFY(f().sgTab->isHidden());
        QCOMPARE(f().gbMenu7->isVisible(), state == u"graph");
        QCOMPARE(f().gbMenu8->isVisible(), state == u"group");
    }
};

QTEST_MAIN(TestResultsCopy)
#include "tst_copy.moc"
