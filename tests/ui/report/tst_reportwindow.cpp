// "Сохранить отчёт…" in the table's and the graph's context menus: the file
// dialog answered without blocking, the PDF read back.

#include "PdfText.h"
#include "TestSupport.h"
#include "results/ResultsTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
using TestSupport::hasRow;
using TestSupport::pdfText;

// Runs a program to its end, waiting up to 60 s, and gives back what it printed. Exit code and
// error output are not looked at: a program that cannot start yields an empty string, and the
// caller then finds no pictures.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sizes of the pictures in a PDF, "345x377".
QStringList pictureSizes(const QString& path) {
    QStringList sizes;
    const QStringList lines =
        tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
    // The first two lines of the listing are the column names and the rule under them. With fewer
    // lines mid(2) is empty and the loop does not run.
    for (const QString& line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        // The columns are page, number, type, width, height, so cells 3 and 4 make "1380x1508".
        // The size test has to come first: the empty line after the last line break has a single
        // cell.
        if (cells.size() > 4 && cells[2] == QLatin1String("image"))
            sizes << cells[3] + QLatin1Char('x') + cells[4];
    }
    return sizes;
}

// The proposed file name is made from this moment, so the name expected in savedFromTheMenus
// changes with it.
const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7));

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    TestSupport::FormView& f() { return fixture->f(); }
    QTemporaryDir dir;
    TestSupport::SaveAnswerer saves;

    // Two series ended, the table on show; the journal kept nothing.
    void endedExperiment() {
        f().rbFoEx1->setChecked(true);
        f().cbPaEx2->setEditText(QStringLiteral("55"));
        f().cbPaEx3->setEditText(QStringLiteral("220"));
        f().cbPaEx4->setEditText(QStringLiteral("8"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = 2;
        const int right[2][4] = {{1, 3, 6, 8}, {0, 2, 7, 8}};
        for (int r = 0; r < 2; ++r)
            for (int s = 1; s <= 4; ++s)
                f().state.ResultMatrix[std::size_t(r)][std::size_t(s)] =
                    TestSupport::share(right[r][s - 1], 8);
        f().state.Flow = FlowState::ResultsQuestion;
        f().journal.setEnabled(false);
        f().journal.NewExperiment();
        f().journal.TrialStarts(kStart);
        // Shown as at the experiment's end; its verdict is not what is tested.
        f().controller.FinishSeries();
        fixture->recorder.clear();
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/home/operator")));
        qputenv("HOME", QFile::encodeName(dir.path() + QStringLiteral("/home/operator")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    }
    void init() {
        Seams seams = TestSupport::UnexpectedSeams();
        seams.saveFileName = saves.handler();
        fixture = std::make_unique<TestSupport::FormFixture>(seams);
        fixture->recorder.clear();
        saves.clear();
    }
    void cleanup() { fixture.reset(); }

    // From either menu, the report of the results on show: the table as the
    // grid shows it, the verdict, the graph with the fitted curves.
    void savedFromTheMenus_data() {
        QTest::addColumn<bool>("fromGraph");
        QTest::newRow("table") << false;
        QTest::newRow("graph") << true;
    }
    void savedFromTheMenus() {
        QFETCH(bool, fromGraph);
        fixture->show();
        endedExperiment();
        QWidget* target = f().sgTab->viewport();
        if (fromGraph) {
            f().btOk6Click();
            QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
            target = f().pbGraph;
        }
        saves.answer =
            dir.filePath(fromGraph ? QStringLiteral("graph.pdf") : QStringLiteral("table.pdf"));
        const QStringList items =
            TestSupport::contextMenu(target, {100, 100}, QStringLiteral("Сохранить отчёт…"));
        QCOMPARE(items.last(), QStringLiteral("Сохранить отчёт…"));
        QCOMPARE(
            saves.asked,
            (QStringList{"Сохранить отчёт",
                         dir.path() + "/home/operator/Documents/2026-12-23_13-05-07_report.pdf",
                         "Отчёт PDF (*.pdf)"}));
        QCOMPARE(fixture->recorder.messages, QStringList{});
        const QString text = pdfText(saves.answer);
        for (int r = 0; r <= 2; ++r) {
            QStringList row;
            for (int c = 0; c <= 4; ++c)
                row << f().sgTab->Cell(c, r);
            QVERIFY2(hasRow(text, row), qPrintable(row.join(' ') + '\n' + text));
        }
        QCOMPARE(f().sgTab->Cell(2, 1), QStringLiteral("0,38"));
        QVERIFY(text.contains(QStringLiteral("генеральной")));
        // The graph of both series with their fitted curves, drawn for the
        // page in lines and text: no picture, its axes read back.
        QCOMPARE(pictureSizes(saves.answer), QStringList{});
        QVERIFY(text.contains(QStringLiteral("P(t)")));
        QVERIFY(text.simplified().contains(QStringLiteral("t, мс")));
        QVERIFY(text.simplified().contains(
            QStringLiteral("Сплошная и штриховая линии — их аппроксимации.")));
    }

    // A report that cannot be written is told, naming the file.
    void failureTold() {
        fixture->show();
        endedExperiment();
        saves.answer = dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
        TestSupport::contextMenu(f().sgTab->viewport(), {20, 20},
                                 QStringLiteral("Сохранить отчёт…"));
        QCOMPARE(fixture->recorder.messages.size(), 1);
        QVERIFY(fixture->recorder.messages.front().contains(saves.answer));
    }

    // Cancelled, nothing is written and nothing told.
    void cancelled() {
        fixture->show();
        endedExperiment();
        saves.answer.clear();
        // The folder already holds what earlier tests saved, so the listing is compared with
        // itself and not with an empty one.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        TestSupport::contextMenu(f().sgTab->viewport(), {20, 20},
                                 QStringLiteral("Сохранить отчёт…"));
        // Title, proposed path and filter: the dialog was reached once, so the missing file is due
        // to the cancelling.
        QCOMPARE(saves.asked.size(), 3);
        QVERIFY(fixture->recorder.messages.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
