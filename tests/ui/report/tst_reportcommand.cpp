// perception --report as a teacher's script runs it: a real process, with no
// display and no Qt platform chosen, on journals written by the real trial
// journal; its exit status, its one line on a bad journal, the PDF it leaves.

#include "JournalRuns.h"
#include "PdfText.h"

#include "journal/JournalTexts.h"
#include "results/Comparison.h"
#include "results/ResultsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace TestSupport;

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The program with DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset.
Outcome runProgram(const QStringList& arguments, const QString& locale,
                   const QStringList& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    for (const QString& setting : extra)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PERCEPTION_PROGRAM), arguments);
    Outcome o;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return o;
    o.status = p.exitCode();
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 24), QTime(hour, minute), QTimeZone(3 * 3600));
}

QChar separatorOf(const QString& locale) {
    return locale.startsWith(QLatin1String("ru_RU")) ? QLatin1Char(',') : QLatin1Char('.');
}

// Replaces the cells of one line of a CSV file.
void spoilLine(const QString& path, int line, const QString& from, const QString& to) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    QVERIFY(lines[line - 1].contains(from));
    lines[line - 1].replace(from, to);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT

private slots:
    void locales_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU.UTF-8");
        QTest::newRow("C") << QStringLiteral("C.UTF-8");
    }

    // Two series of an individual experiment: the table the experiment
    // itself counted, its verdict, exit status 0 and nothing on stderr.
    void individualJournal_data() { locales_data(); }
    void individualJournal() {
        QFETCH(QString, locale);
        QTemporaryDir dir;
        JournalRun run(dir.path(), at(9, 15), 7);
        const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "110", "440", "4");
        run.series(p);
        run.subject(0.5);
        run.series(p);
        run.subject(0.8);
        const ExperimentState live = run.state;
        QCOMPARE(live.SubjectNo, 2);

        const QString output = dir.filePath(QStringLiteral("report.pdf"));
        const Outcome o = runProgram(
            {QStringLiteral("--report"), run.trialPath(), QStringLiteral("--output"), output},
            locale);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.status, 0);
        const QString text = pdfText(output);
        for (const QStringList& row : ResultsTableRows(live, separatorOf(locale)))
            QVERIFY2(hasRow(text, row), qPrintable(row.join(' ') + "\n" + text));
        QVERIFY(text.simplified().contains(ComparisonConclusion(live).simplified()));
        QVERIFY(text.contains(QFileInfo(run.trialPath()).fileName()));
    }

    // A crash in series II: series I's row and graph, no verdict, and the
    // note that series II is incomplete.
    void secondSeriesCutShort() {
        QTemporaryDir dir;
        JournalRun run(dir.path(), at(9, 40), 8);
        const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "55", "275", "3");
        run.series(p);
        run.subject(0.6);
        const ExperimentState first = run.state;
        run.series(p);
        run.partOfSubject(4, 0.6);

        const QString output = dir.filePath(QStringLiteral("cut.pdf"));
        const Outcome o = runProgram(
            {QStringLiteral("--report"), run.trialPath(), QStringLiteral("--output"), output},
            QStringLiteral("ru_RU.UTF-8"));
        QCOMPARE(o.err, QString());
        QCOMPARE(o.status, 0);
        const QString text = pdfText(output);
        const QList<QStringList> rows = ResultsTableRows(first, QLatin1Char(','));
        QCOMPARE(rows.size(), 2);
        QVERIFY(hasRow(text, rows[1]));
        QVERIFY(text.contains(QStringLiteral("Серия I (чёрные точки).")));
        QVERIFY(!text.contains(QStringLiteral("белые точки")));
        QVERIFY(text.simplified().contains(SecondSeriesIncompleteText().simplified()));
        QVERIFY(!text.contains(QStringLiteral("генеральной совокупности")));
    }

    // Three PCs' group journals: one group, the subjects in the order of the
    // files' start times, each file's subjects together.
    void mergedGroup_data() { locales_data(); }
    void mergedGroup() {
        QFETCH(QString, locale);
        QTemporaryDir dir;
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "330", "5");
        ExperimentState first, second, third;
        // Written in another order than they ran.
        const QString b = GroupJournal(dir.filePath("b"), at(10, 20), 2, p, 2, &second);
        const QString c = GroupJournal(dir.filePath("c"), at(10, 40), 4, p, 3, &third);
        const QString a = GroupJournal(dir.filePath("a"), at(10, 0), 3, p, 1, &first);

        const QString output = dir.filePath(QStringLiteral("group.pdf"));
        const Outcome o = runProgram(
            {QStringLiteral("--report"), c, a, b, QStringLiteral("--output"), output}, locale);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.status, 0);
        const QString text = pdfText(output);
        int subject = 0;
        for (const ExperimentState* s : {&first, &second, &third}) {
            const QList<QStringList> rows = ResultsTableRows(*s, separatorOf(locale));
            for (int r = 1; r < rows.size(); ++r) {
                QStringList row = rows[r];
                row[0] = QString::number(++subject);
                QVERIFY2(hasRow(text, row), qPrintable(row.join(' ')));
            }
        }
        QCOMPARE(subject, 9);
        QVERIFY(!hasRow(text, {QStringLiteral("10")}));
    }

    // A bad journal alone: one line naming the file and the line, exit
    // status 1, and an existing report left as it was. Beside a good one:
    // the report of the good one, the bad one named in its notes and on
    // the standard error output, exit status 3.
    void badJournal() {
        QTemporaryDir dir;
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        const QString good = GroupJournal(dir.filePath("good"), at(11, 0), 1, p, 4);
        const QString bad = GroupJournal(dir.filePath("bad"), at(11, 30), 1, p, 5);
        // The first trial's step is 19.
        spoilLine(bad, 2, QStringLiteral(",1,1,1,55,"), QStringLiteral(",1,19,1,55,"));
        const QString output = dir.filePath(QStringLiteral("old.pdf"));
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old report");
        }
        const Outcome o =
            runProgram({QStringLiteral("--report"), bad, QStringLiteral("--output"), output},
                       QStringLiteral("C.UTF-8"));
        QCOMPARE(o.status, 1);
        QCOMPARE(o.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(o.err.contains(QFileInfo(bad).fileName()), qPrintable(o.err));
        QVERIFY2(o.err.contains(QStringLiteral("строка 2")), qPrintable(o.err));
        QFile kept(output);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old report"));

        const Outcome both =
            runProgram({QStringLiteral("--report"), good, bad, QStringLiteral("--output"), output},
                       QStringLiteral("C.UTF-8"));
        QCOMPARE(both.status, 3);
        QCOMPARE(both.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(both.err.contains(QFileInfo(bad).fileName()), qPrintable(both.err));
        QVERIFY2(both.err.contains(QStringLiteral("строка 2")), qPrintable(both.err));
        const QString text = pdfText(output).simplified();
        QVERIFY2(text.contains(QFileInfo(bad).fileName()), qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(good).fileName()), qPrintable(text));

        // Mended, the same command reports both, replacing the report whole.
        spoilLine(bad, 2, QStringLiteral(",1,19,1,55,"), QStringLiteral(",1,1,1,55,"));
        const Outcome mended =
            runProgram({QStringLiteral("--report"), good, bad, QStringLiteral("--output"), output},
                       QStringLiteral("C.UTF-8"));
        QCOMPARE(mended.err, QString());
        QCOMPARE(mended.status, 0);
        // Replaced, not written over: the old file still open reads as it was.
        QVERIFY(kept.seek(0));
        QCOMPARE(kept.readAll(), QByteArray("the old report"));
        QFile replaced(output);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QVERIFY(replaced.readAll().startsWith("%PDF-"));
    }

    // A session whose display is gone (an ssh login with a stale DISPLAY, a
    // platform set in the profile) still gets its report: nothing is shown.
    void staleDisplay() {
        QTemporaryDir dir;
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "165", "2");
        const QString journal = GroupJournal(dir.filePath("j"), at(12, 30), 1, p, 9);
        const QString output = dir.filePath(QStringLiteral("stale.pdf"));
        const Outcome o =
            runProgram({QStringLiteral("--report"), journal, QStringLiteral("--output"), output},
                       QStringLiteral("C.UTF-8"),
                       {QStringLiteral("DISPLAY=:97"), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                        QStringLiteral("WAYLAND_DISPLAY=wayland-97")});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.status, 0);
        QVERIFY(pdfText(output).contains(QFileInfo(journal).fileName()));
    }

    // A report that cannot be written is one line and exit status 1.
    void unwritableOutput() {
        QTemporaryDir dir;
        const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "110", "2");
        const QString journal = GroupJournal(dir.filePath("j"), at(12, 0), 1, p, 6);
        const QString output = dir.filePath(QStringLiteral("missing/folder/report.pdf"));
        const Outcome o =
            runProgram({QStringLiteral("--report"), journal, QStringLiteral("--output"), output},
                       QStringLiteral("C.UTF-8"));
        QCOMPARE(o.status, 1);
        QCOMPARE(o.err.count(QLatin1Char('\n')), 1);
        QVERIFY(o.err.contains(output));
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
