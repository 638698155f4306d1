// The results saved as files on request, and the journal's folder opened,
// through the window's context menus; the dialog and the desktop answered
// without blocking.

#include "TestFiles.h"
#include "TestSupport.h"
#include "platform/FileDialog.h"
#include "results/ResultsTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
using TestSupport::contents;

// The journal takes this as the start of the first trial, and the names proposed for saved files
// are made from it.
const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7));
} // namespace

class TestResultsSave : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }
    QTemporaryDir dir;
    // What the file dialog was asked, and what it answers.
    TestSupport::SaveAnswerer saves;
    QList<QUrl> opened;
    QString home() const { return dir.path() + QStringLiteral("/home/operator"); }

    // Brings the window to the end of an experiment without running one: parameters, shares, a
    // journal with a start time and the filled table. The tests call it after the window is shown.
    void endedExperiment(bool group, int subjects) {
        (group ? f().rbFoEx2 : f().rbFoEx1)->setChecked(true);
        // 55 to 165 ms are steps 1 to 3, the columns that the shares below fill.
        f().cbPaEx2->setEditText(QStringLiteral("55"));
        f().cbPaEx3->setEditText(QStringLiteral("165"));
        QVERIFY(TestSupport::keepParameters(f()));
        f().state.SubjectNo = subjects;
        // The 9 in column 0 is no share; the copying starts at step 1, so it never reaches the
        // matrix.
        const double shares[3][4] = {{9, 0.5, 0.25, 1.0}, {9, 0.0, 0.125, 0.75}, {9, 1, 1, 1}};
        // Three rows are written whatever the number of subjects. With two subjects the row of
        // ones must stay out of the table.
        for (int r = 0; r < 3; ++r)
            for (int s = 1; s <= 3; ++s)
                f().state.ResultMatrix[r][s] = shares[r][s];
        // The experiment's first trial, as the journal took it.
        f().journal.setEnabled(false);
        // The experiment is begun before its first trial. The journal is switched off, yet the
        // time given here still names the saved files.
        f().journal.NewExperiment();
        f().journal.TrialStarts(kStart);
        FillResultsTable(f());
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
        // The documents folder as a desktop without its own settings has it.
        QVERIFY(QDir().mkpath(home()));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    }
    void init() {
        Seams seams;
        seams.saveFileName = saves.handler();
        seams.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        fixture = std::make_unique<TestSupport::FormFixture>(seams);
        fixture->recorder.clear(); // the reminder at start-up
        saves.clear();
        opened.clear();
    }
    void cleanup() { fixture.reset(); }

    void tableSaved() {
        fixture->show();
        endedExperiment(false, 2);
        saves.answer = dir.path() + QStringLiteral("/saved/table.csv");
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/saved")));
        QCOMPARE(
            TestSupport::contextMenu(f().sgTab->viewport(), {20, 20}, QStringLiteral("Сохранить…")),
            (QStringList{"Копировать", "Сохранить…", "Открыть папку записей", "Открыть записи…",
                         "Аппроксимация…", "Сохранить отчёт…"}));
        QCOMPARE(saves.asked, (QStringList{"Сохранить таблицу",
                                           home() + "/Documents/2026-12-23_13-05-07_table.csv",
                                           "Таблица CSV (*.csv)"}));
        // The table as the grid shows it, with decimal points.
        QCOMPARE(contents(saves.answer), QByteArray("N\\P(t),P(55),P(110),P(165)\r\n"
                                                    "1,0.5,0.25,1\r\n"
                                                    "2,0,0.12,0.75\r\n"));
        QCOMPARE(f().sgTab->Cell(2, 2), QStringLiteral("0,12"));
        QCOMPARE(fixture->recorder.messages, QStringList{});
    }

    // Every save starts in the documents folder, made when it is missing
    // (the user's alone), or in the home folder where it cannot be made.
    void savesStartInTheDocumentsFolder_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("documents"); // as the desktop's settings name it; empty: none
        QTest::addColumn<bool>("blocked");      // a file where the folder would be
        for (const char* item : {"Сохранить…", "Сохранить график…", "Сохранить отчёт…"}) {
            const QString what = QString::fromUtf8(item);
            QTest::newRow(qPrintable(what + QStringLiteral(", missing")))
                << what << QString() << false;
            QTest::newRow(qPrintable(what + QStringLiteral(", named by the desktop")))
                << what << QStringLiteral("Мои документы") << false;
            QTest::newRow(qPrintable(what + QStringLiteral(", cannot be made")))
                << what << QString() << true;
        }
    }
    void savesStartInTheDocumentsFolder() {
        QFETCH(QString, item);
        QFETCH(QString, documents);
        QFETCH(bool, blocked);
        QTemporaryDir place;
        const QString user = place.path() + QStringLiteral("/дом оператора");
        QVERIFY(QDir().mkpath(user + QStringLiteral("/.config")));
        qputenv("HOME", QFile::encodeName(user));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(user + QStringLiteral("/.config")));
        const auto restore = qScopeGuard([this] {
            qputenv("HOME", QFile::encodeName(home()));
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        });
        const QString folder =
            user + u'/' + (documents.isEmpty() ? QStringLiteral("Documents") : documents);
        if (!documents.isEmpty()) {
            QFile dirs(user + QStringLiteral("/.config/user-dirs.dirs"));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documents.toUtf8() + "\"\n");
        }
        if (blocked) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        fixture->show();
        endedExperiment(false, 2);
        QWidget* target = f().sgTab->viewport();
        if (item.contains(QStringLiteral("график"))) {
            f().btOk6Click();
            QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
            target = f().pbGraph;
        }
        TestSupport::contextMenu(target, {20, 20}, item);
        const QString proposed = saves.asked.value(1);
        const QString expected = blocked ? user : folder;
        QVERIFY2(proposed.startsWith(expected + u'/') &&
                     !proposed.mid(expected.size() + 1).contains(u'/'),
                 qPrintable(proposed));
        if (!blocked) {
            const QFileInfo made(folder);
            QVERIFY(made.isDir());
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
    }

    void cancelledSavesNothing() {
        fixture->show();
        endedExperiment(true, 3);
        saves.answer.clear();
        TestSupport::contextMenu(f().sgTab->viewport(), {20, 20}, QStringLiteral("Сохранить…"));
        // Caption, path and one filter: the dialog did come up before it was cancelled.
        QCOMPARE(saves.asked.size(), 3);
        // Only the top of the folder is listed, so the table that tableSaved leaves in its
        // subfolder does not count.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.csv")}), QStringList{});
        QVERIFY(fixture->recorder.messages.isEmpty());
    }

    void unwritablePlaceSaysSo() {
        fixture->show();
        endedExperiment(true, 3);
        // No folder can be created under /proc, even by root, so this fails for any user.
        saves.answer = QStringLiteral("/proc/no/such/table.csv");
        TestSupport::contextMenu(f().sgTab->viewport(), {20, 20}, QStringLiteral("Сохранить…"));
        QCOMPARE(fixture->recorder.messages,
                 QStringList{"Не удалось сохранить файл /proc/no/such/table.csv."});
    }

    void graphSaved_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "graph.png";
        QTest::newRow("SVG") << "graph.svg";
    }
    void graphSaved() {
        QFETCH(QString, name);
        fixture->show();
        endedExperiment(false, 2);
        f().btOk6Click();
        TPaintBox* box = f().pbGraph;
        QTRY_COMPARE(TestSupport::pixel(*box, 10, 10), QColor(clWhite));
        saves.answer = dir.path() + QLatin1Char('/') + name;
        QCOMPARE(TestSupport::contextMenu(box, {100, 100}, QStringLiteral("Сохранить график…")),
                 (QStringList{"Копировать график", "Сохранить график…", "Открыть папку записей",
                              "Открыть записи…", "Показать аппроксимацию", "Сохранить отчёт…"}));
        QCOMPARE(saves.asked, (QStringList{"Сохранить график",
                                           home() + "/Documents/2026-12-23_13-05-07_graph.png",
                                           "Изображение PNG (*.png)", "Рисунок SVG (*.svg)"}));
        QImage saved;
        if (name.endsWith(u".svg")) {
            QVERIFY(contents(saves.answer).startsWith("<?xml"));
            QSvgRenderer svg(saves.answer);
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBox(), QRect(0, 0, 345, 377));
            saved = QImage(345, 377, QImage::Format_RGB32);
            QPainter painter(&saved);
            svg.render(&painter);
        } else {
            QVERIFY(contents(saves.answer).startsWith("\x89PNG"));
            QVERIFY(saved.load(saves.answer));
        }
        // The graph as the work area shows it: axis at x 24, series I's
        // marker at step 3 (x 68) with P 1 (y 94).
        QCOMPARE(saved.size(), QSize(345, 377));
        QCOMPARE(saved.pixelColor(24, 200), QColor(clBlack));
        QCOMPARE(saved.pixelColor(100, 200), QColor(clWhite));
        QCOMPARE(saved.pixelColor(68, 94), QColor(clBlack));
        QVERIFY(f().gbMenu7->isVisible());
    }

    // A table or a graph that cannot be saved whole (a full disk) leaves the
    // file it was to replace as it was, and says so.
    void savedWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << "table.csv";
        QTest::newRow("PNG") << "graph.png";
        QTest::newRow("SVG") << "graph.svg";
    }
    void savedWholeOrNotAtAll() {
        QFETCH(QString, name);
        fixture->show();
        endedExperiment(false, 2);
        const bool graph = name.startsWith(u"graph");
        if (graph) {
            f().btOk6Click();
            QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
        }
        // A folder for each row of data, so the listing at the end sees this row's files alone.
        const QString folder = dir.path() + QStringLiteral("/whole-") + name;
        QVERIFY(QDir().mkpath(folder));
        saves.answer = folder + QLatin1Char('/') + name;
        // Far longer than the limit set below, so a file truncated or rewritten in place could not
        // still compare equal.
        const QByteArray before(4096, 'x');
        {
            // The block closes the file, so the old content is written out before the limit is in
            // force.
            QFile old(saves.answer);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(before), before.size());
        }
        // A disk that takes no more than the first few bytes of a file.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process. The present limit is kept so that it can be put back.
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so an ordinary process may raise it
        // again. The table's header line alone takes 28 bytes, so 10 cannot hold it.
        small.rlim_cur = 10;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        if (graph)
            TestSupport::contextMenu(f().pbGraph, {100, 100}, QStringLiteral("Сохранить график…"));
        else
            TestSupport::contextMenu(f().sgTab->viewport(), {20, 20}, QStringLiteral("Сохранить…"));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Limit and signal handling belong to the whole process, so both are restored before the
        // comparisons, which leave the test at once when they fail.
        std::signal(SIGXFSZ, previous);
        QCOMPARE(contents(saves.answer), before);
        QCOMPARE(fixture->recorder.messages,
                 QStringList{QStringLiteral("Не удалось сохранить файл %1.").arg(saves.answer)});
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name});
    }

    // Files of subjects' results are the user's alone whatever the umask,
    // made anew or replacing a file that others could read.
    void savedPrivate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replacing");
        for (const char* name : {"table.csv", "graph.png", "graph.svg", "fit.csv", "report.pdf"}) {
            QTest::addRow("%s, new", name) << name << false;
            QTest::addRow("%s, over a 0644 file", name) << name << true;
        }
    }
    void savedPrivate() {
        QFETCH(QString, name);
        QFETCH(bool, replacing);
        fixture->show();
        endedExperiment(false, 2);
        const QString folder =
            dir.path() + QStringLiteral("/private-%1-%2").arg(name).arg(int(replacing));
        QVERIFY(QDir().mkpath(folder));
        saves.answer = folder + QLatin1Char('/') + name;
        const mode_t previous = ::umask(022);
        const auto restore = qScopeGuard([previous] { ::umask(previous); });
        if (replacing) {
            TestSupport::write(saves.answer, QByteArray("old"));
            QCOMPARE(TestSupport::mode(saves.answer), 0644);
        }
        if (name.startsWith(u"graph")) {
            f().btOk6Click();
            QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
            TestSupport::contextMenu(f().pbGraph, {100, 100}, QStringLiteral("Сохранить график…"));
        } else if (name == u"table.csv") {
            TestSupport::contextMenu(f().sgTab->viewport(), {20, 20}, QStringLiteral("Сохранить…"));
        } else if (name == u"fit.csv") {
            TestSupport::contextMenu(f().sgTab->viewport(), {20, 20},
                                     QStringLiteral("Аппроксимация…"));
            auto* window = f().window.findChild<QDialog*>(QStringLiteral("fmFit"));
            QVERIFY(window);
            window->findChild<QPushButton*>(QStringLiteral("btFitSave"))->click();
            window->close();
        } else {
            TestSupport::contextMenu(f().sgTab->viewport(), {20, 20},
                                     QStringLiteral("Сохранить отчёт…"));
        }
        QCOMPARE(fixture->recorder.messages, QStringList{});
        QVERIFY(contents(saves.answer) != QByteArray("old"));
        QVERIFY(contents(saves.answer).size() > 16);
        QCOMPARE(TestSupport::mode(saves.answer), 0600);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void journalFolderOpened_data() {
        QTest::addColumn<bool>("fromGraph");
        QTest::newRow("table") << false;
        QTest::newRow("graph") << true;
    }
    void journalFolderOpened() {
        QFETCH(bool, fromGraph);
        fixture->show();
        endedExperiment(false, 2);
        QWidget* target = f().sgTab->viewport();
        if (fromGraph) {
            f().btOk6Click();
            QTRY_COMPARE(TestSupport::pixel(*f().pbGraph, 10, 10), QColor(clWhite));
            target = f().pbGraph;
        }
        const QString folder = dir.path() + QStringLiteral("/data/perception");
        // Removed first, so the folder found below, and its mode, come from the menu action.
        QDir(folder).removeRecursively();
        TestSupport::contextMenu(target, {100, 100}, QStringLiteral("Открыть папку записей"));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type bits. Only the owner may enter the folder; under the common
        // umask of 022 a plain mkdir would give 0755.
        QCOMPARE(int(info.st_mode & 0777), 0700);
        // Opening the folder asks for no file name.
        QVERIFY(saves.asked.isEmpty());
    }
};

QTEST_MAIN(TestResultsSave)
#include "tst_save.moc"
