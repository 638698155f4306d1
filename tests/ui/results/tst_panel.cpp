// The results panel built alone over a bare work area, shown results that
// no experiment ran: the table, the verdict, the menus and their actions
// through the seams it was given.

#include "TestSupport.h"

#include "results/ComparisonTest.h"
#include "results/ResultsPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Two series of 55..165 ms: shares as an experiment would leave them.
ExperimentState twoSeries(bool differ) {
    ExperimentState s;
    s.Params.minExposureMs = 55;
    s.Params.maxExposureMs = 165;
    s.Params.trialsPerStep = 4;
    s.SubjectNo = 2;
    s.ResultMatrix[0] = {0, 0.25, 0.5, 1.0};
    s.ResultMatrix[1] =
        differ ? std::array<double, 19>{0, 1, 1, 0} : std::array<double, 19>{0, 0.25, 0.75, 1.0};
    // In this state the graph's menu stays empty; the menu test relies on that before it moves on
    // to the graph.
    s.Flow = FlowState::ResultsQuestion;
    return s;
}
} // namespace

class TestResultsPanel : public QObject {
    Q_OBJECT
    QWidget* host = nullptr;
    // Built inside host, so cleanup destroys it before host.
    std::unique_ptr<ResultsPanel> panel;
    TestSupport::MessageRecorder recorder;
    // The panel's source returns a reference to this, so a change of Flow or SubjectNo counts at
    // the next menu fill, with no call to the panel.
    ExperimentState results;
    // The path the save dialog answers with; an empty one stands for a cancelled dialog.
    QString answer;
    // Two entries for each dialog, the caption and then the proposed path.
    QStringList asked;
    QList<QUrl> opened;
    QImage graph{10, 10, QImage::Format_RGB32};
    QTemporaryDir dir;

    TStringGrid* grid() { return host->findChild<TStringGrid*>(QStringLiteral("sgTab")); }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    void init() {
        host = new QGroupBox;
        recorder.clear();
        asked.clear();
        opened.clear();
        Seams seams;
        seams.message = recorder.handler();
        seams.saveFileName = [this](const QString& caption, const QString& proposed,
                                    const QStringList&) {
            asked << caption << proposed;
            return answer;
        };
        seams.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        graph.fill(QColor(1, 2, 3));
        panel = std::make_unique<ResultsPanel>(host, seams, [this] { return graph; });
        results = twoSeries(false);
        panel->setSource({[this]() -> const ExperimentState& { return results; },
                          [] { return QDateTime(QDate(2026, 12, 23), QTime(13, 5, 7)); },
                          [this] { return dir.path() + QStringLiteral("/journal"); },
                          {},
                          {}});
    }
    void cleanup() {
        panel.reset();
        delete host;
    }

    void theTableOfResultsGivenIt() {
        // The host is never put on screen, so isVisible would be false throughout; isHidden tells
        // the grid's own state.
        QVERIFY(grid()->isHidden());
        panel->fillTable(results);
        panel->setTableShown(true);
        QVERIFY(!grid()->isHidden());
        // Shares are written with a decimal comma and without trailing zeros: 0.5 gives "0,5" and
        // 1.0 gives "1".
        QCOMPARE(TestSupport::gridTexts(*grid()),
                 (QList<QStringList>{{"N\\P(t)", "P(55)", "P(110)", "P(165)"},
                                     {"1", "0,25", "0,5", "1"},
                                     {"2", "0,25", "0,75", "1"}}));
        // The caller picks the separator. Row 0 holds the headers, so row 2 is series II.
        QCOMPARE(panel->tableRows(QLatin1Char('.')).at(2), (QStringList{"2", "0.25", "0.75", "1"}));
    }

    void theVerdictIsToldThroughItsBox_data() {
        QTest::addColumn<bool>("differ");
        QTest::newRow("same") << false;
        QTest::newRow("different") << true;
    }
    void theVerdictIsToldThroughItsBox() {
        QFETCH(bool, differ);
        results = twoSeries(differ);
        panel->tellComparison(results);
        // Comparing the whole list also proves that the box came up once and no more.
        QCOMPARE(recorder.messages, QStringList{differ ? DifferenceText() : AgreementText()});
    }

    // The graph's menu is there while the results' graph is on show, the
    // table hidden; actions added come after the panel's own.
    void theGraphMenuFollowsWhatIsShown() {
        QAction extra(QStringLiteral("В отчёт"));
        panel->addGraphAction(&extra);
        // A new menu for each call, so the texts are just what the panel adds for the state at
        // that moment.
        const auto entries = [this] {
            QMenu menu;
            panel->fillGraphMenu(menu);
            QStringList texts;
            for (QAction* action : menu.actions())
                texts << action->text();
            return texts;
        };
        QCOMPARE(entries(), QStringList{}); // the table is the results' view
        results.Flow = FlowState::Graph;
        QCOMPARE(entries(), (QStringList{"Копировать график", "Сохранить график…",
                                         "Открыть папку записей", "В отчёт"}));
        panel->setTableShown(true);
        QCOMPARE(entries(), QStringList{});
        panel->setTableShown(false);
        // Series I alone on show (a journal cut short in series II) has its menu.
        results.SubjectNo = 1;
        // Three entries of the panel's own and the added one.
        QCOMPARE(entries().size(), 4);
        results.SubjectNo = 0; // no results at all
        QCOMPARE(entries(), QStringList{});
    }

    // The table's tooltip names the journal files on display, and nothing
    // for an experiment's own results.
    void theTooltipNamesTheFiles() {
        QVERIFY(grid()->toolTip().isEmpty());
        panel->showFiles({QStringLiteral("/lab/a.csv")});
        QCOMPARE(grid()->toolTip(), QStringLiteral("Записи из файла:\n/lab/a.csv"));
        panel->showFiles({QStringLiteral("/lab/a.csv"), QStringLiteral("/lab/b.csv")});
        QCOMPARE(grid()->toolTip(), QStringLiteral("Записи из файлов:\n/lab/a.csv\n/lab/b.csv"));
        panel->showFiles({});
        QVERIFY(grid()->toolTip().isEmpty());
    }

    // The table's menu is the grid's own list of actions, so it can be read without opening a
    // menu. The added action comes last.
    void theTableMenuHasItsActionsAndMore() {
        QAction extra(QStringLiteral("Объединить"));
        panel->addTableAction(&extra);
        QStringList texts;
        for (QAction* action : grid()->actions())
            texts << action->text();
        QCOMPARE(texts,
                 (QStringList{"Копировать", "Сохранить…", "Открыть папку записей", "Объединить"}));
    }

    void savedAndOpenedThroughTheSeams() {
        panel->fillTable(results);
        // The answer differs from the proposed name, and the file must appear under the answer.
        answer = dir.path() + QStringLiteral("/t.csv");
        panel->saveTable();
        // value() gives an empty string when nothing was asked, so the comparison fails instead of
        // the index running out of range.
        QCOMPARE(asked.value(0), QStringLiteral("Сохранить таблицу"));
        QVERIFY(asked.value(1).endsWith(QStringLiteral("/2026-12-23_13-05-07_table.csv")));
        QFile saved(answer);
        // Opened without the Text flag, so the CR LF line ends reach the comparison unchanged.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("N\\P(t),P(55),P(110),P(165)\r\n1,0.25,0.5,1\r\n"
                                             "2,0.25,0.75,1\r\n"));
        answer = dir.path() + QStringLiteral("/g.png");
        panel->saveGraph();
        // PNG is lossless, so the colour must come back exactly. An image that failed to load
        // would give an invalid colour and fail here.
        QCOMPARE(QImage(answer).pixelColor(5, 5), QColor(1, 2, 3));
        panel->copyGraph();
        QCOMPARE(QGuiApplication::clipboard()->image().pixelColor(5, 5), QColor(1, 2, 3));
        panel->openJournalFolder();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.path() + QStringLiteral("/journal"))});
        // The test does not make this folder, so opening it must have created it.
        QVERIFY(QDir(dir.path() + QStringLiteral("/journal")).exists());
        answer.clear(); // cancelled: nothing written, nothing said
        panel->saveTable();
        QCOMPARE(recorder.messages, QStringList{});
        // The parent folder does not exist, so the save fails. The list was empty after the
        // cancelled save, so the one message belongs to this attempt.
        answer = dir.path() + QStringLiteral("/no/such/folder/t.csv");
        panel->saveTable();
        QCOMPARE(recorder.messages,
                 QStringList{QStringLiteral("Не удалось сохранить файл %1.").arg(answer)});
    }
};

QTEST_MAIN(TestResultsPanel)
#include "tst_panel.moc"
