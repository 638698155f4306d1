// The trial journal as the window's experiments write it: a line per
// confirmed answer with the trial's own counters, on the disk before the
// handler goes on; a line per series; a new pair of files per experiment;
// none when the journal is off.

#include "../flow/FlowDriver.h"
#include "TestSupport.h"
#include "results/ComparisonTest.h"
#include "results/Journal.h"
#include "trial/Presentation.h"
#include "trial/RunLabel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <tuple>

namespace {
// The trial file's lines after its header, each cut to the cells from
// `subject` to `verdict` but for the measured length and the window
// (they depend on the machine's timing and on the generator).
QStringList trials(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file %1)").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (lines.isEmpty() || !lines.takeFirst().startsWith(QStringLiteral("form,subject,step")))
        return {QStringLiteral("(no header)")};
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        QStringList cells = line.split(u',');
        if (cells.size() != 14)
            continue;
        line = QStringList{cells[0], cells[1], cells[2],  cells[3],  cells[4],
                           cells[5], cells[9], cells[10], cells[11], cells[13]}
                   .join(u',');
    }
    return lines;
}

// The series' lines without their start times; the run's id, the program's
// version and the host name, where they are this run's, as RUN, VERSION, HOST.
QStringList seriesLines(const QString& path, const QUuid& run) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file %1)").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    const QStringList header = lines.takeFirst().split(u',');
    lines.removeLast();
    const RunLabel label = ThisRunLabel({});
    for (QString& line : lines) {
        QStringList cells = line.split(u',');
        for (const auto& [column, value, name] :
             {std::tuple{"run_id", run.toString(QUuid::WithoutBraces), "RUN"},
              std::tuple{"program_version", label.programVersion, "VERSION"},
              std::tuple{"host", label.host, "HOST"}}) {
            const qsizetype at = header.indexOf(QLatin1String(column));
            if (at >= 0 && at < cells.size() && cells[at] == value)
                cells[at] = QLatin1String(name);
        }
        cells.removeAt(2); // the start time
        line = cells.join(u',');
    }
    return lines;
}
} // namespace

class TestJournal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::FormFixture> fixture;
    FormView& f() { return fixture->f(); }
    std::unique_ptr<QTemporaryDir> data;
    QString folder() const { return data->path() + QStringLiteral("/perception"); }

private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }
    void init() {
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
        ExperimentOptions timed;
        timed.path = ExposurePathRequest::Timed;
        fixture = std::make_unique<TestSupport::FormFixture>(TestSupport::UnexpectedSeams(), timed);
        // Shown, as an experiment's window is: a hidden one marks its exposures.
        fixture->show();
    }
    void cleanup() { fixture.reset(); }

    // Two series of the individual form, 55..110 ms, 2 trials per step: one
    // pair of files; the second series' layout and set differ.
    void individualExperiment() {
        FlowDriver::Parameters first;
        first.maxExposure = QStringLiteral("110");
        FlowDriver::startExperiment(f(), first);
        QVERIFY(!QFile::exists(folder())); // nothing before the first trial
        FlowDriver::runSubject(f(), {true, false, true, true});
        QCOMPARE(fixture->recorder.messages.last(), QStringLiteral("Первая серия завершена."));
        const QString path = f().journal.trialPath();
        FlowDriver::Parameters second = first;
        second.symbolSet = QStringLiteral("Все символы");
        FlowDriver::startSeries(f(), second);
        FlowDriver::runSubject(f(), {false, true, true, false});
        QCOMPARE(f().journal.trialPath(), path);
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);
        QCOMPARE(trials(path), (QStringList{
                                   "individual,1,1,1,55,timed,0082,0082,right,ok",
                                   "individual,1,1,2,55,timed,6313,631,wrong,ok",
                                   "individual,1,2,1,110,timed,0408,0408,right,ok",
                                   "individual,1,2,2,110,timed,2937,2937,right,ok",
                                   "individual,2,1,1,55,timed,OXP5,OXP,wrong,ok",
                                   "individual,2,1,2,55,timed,6?1W,6?1W,right,ok",
                                   "individual,2,2,1,110,timed,\"'@*Z3\",\"'@*Z3\",right,ok",
                                   "individual,2,2,2,110,timed,aA[W,AA[,wrong,ok",
                               }));
        // Off X11 the display has no server to name; the exposures were timed.
        QCOMPARE(
            seriesLines(f().journal.seriesPath(), f().journal.runId()),
            (QStringList{"1,individual,3,55,110,2,Цифры,Матрица,1,0.9545,#FFFFFF,#000000,#FFFFFF,3,"
                         "3,55,110,2,1,0.9545,RUN,VERSION,HOST,,,no,timed,,ascending,",
                         "2,individual,3,55,110,2,Все символы,Матрица,1,0.9545,#FFFFFF,#000000,"
                         "#FFFFFF,3,3,55,110,2,1,0.9545,RUN,VERSION,HOST,,,no,timed,,ascending,"}));
    }

    // Group form: the subject's last line is on the disk while the end of the
    // subject is announced; "Нет" and a new experiment start new files.
    void groupExperiments() {
        FlowDriver::Parameters p;
        p.group = true;
        p.maxExposure = QStringLiteral("55");
        QStringList seenAtMessage;
        fixture->recorder.onMessage = [&](const QString& text) {
            if (text == u"Испытание человека завершено.")
                seenAtMessage = trials(f().journal.trialPath());
        };
        FlowDriver::startExperiment(f(), p);
        FlowDriver::runSubject(f(), {true, false}, FlowDriver::Confirm::Enter);
        QCOMPARE(seenAtMessage, (QStringList{"group,1,1,1,55,timed,0082,0082,right,ok",
                                             "group,1,1,2,55,timed,6313,631,wrong,ok"}));
        f().lbOk4->click();
        FlowDriver::runSubject(f(), {false, false}, FlowDriver::Confirm::Enter);
        QCOMPARE(seenAtMessage.size(), 4);
        QCOMPARE(seenAtMessage.mid(2), (QStringList{"group,2,1,1,55,timed,0408,040,wrong,ok",
                                                    "group,2,1,2,55,timed,2937,293,wrong,ok"}));
        const QString first = f().journal.trialPath();
        f().btClose4->click(); // the results
        f().btClose6->click(); // back to the parameters: the experiment is over
        FlowDriver::startSeries(f(), p);
        FlowDriver::trial(f(), true);
        QVERIFY(f().journal.trialPath() != first);
        QCOMPARE(trials(f().journal.trialPath()),
                 QStringList{"group,1,1,1,55,timed,6873,6873,right,ok"});
        QCOMPARE(trials(first).size(), 4);
        QCOMPARE(seriesLines(f().journal.seriesPath(), f().journal.runId()).size(), 1);
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 4);
    }

    // A journal that cannot be written is told at the end of each subject or
    // series in which it failed and again with the results; one written
    // again before the end (the folder back) is not told at all.
    void failureTold_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("freedAfter"); // trials; 0: never
        QTest::addColumn<QStringList>("expected");
        const QString failed = QStringLiteral("(failed)");
        QTest::newRow("group, never written")
            << true << 0
            << QStringList{"Испытание человека завершено.", failed, "Испытание человека завершено.",
                           failed, failed};
        QTest::newRow("individual, never written")
            << false << 0 << QStringList{"Первая серия завершена.", failed, "(conclusion)", failed};
        QTest::newRow("group, written again in the first subject")
            << true << 1
            << QStringList{"Испытание человека завершено.", "Испытание человека завершено."};
        QTest::newRow("group, written again in the second subject")
            << true << 3
            << QStringList{"Испытание человека завершено.", failed,
                           "Испытание человека завершено."};
    }
    void failureTold() {
        QFETCH(bool, group);
        QFETCH(int, freedAfter);
        QFETCH(QStringList, expected);
        // A file where the journal's folder should be.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The reason in the system's own words, in the locale the test runs under.
        const QString failure = QStringLiteral("Журнал опыта не записан: %1: %2. "
                                               "Результаты можно сохранить из таблицы.")
                                    .arg(folder(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        FlowDriver::Parameters p;
        p.group = group;
        p.maxExposure = QStringLiteral("55");
        fixture->recorder.clear();
        FlowDriver::startExperiment(f(), p);
        int done = 0;
        const auto subject = [&] {
            for (bool right : {true, false}) {
                FlowDriver::trial(f(), right, FlowDriver::Confirm::Enter);
                if (++done == freedAfter)
                    QVERIFY(blocker.remove());
            }
        };
        subject();
        if (group) {
            f().lbOk4->click();
            subject();
            f().btClose4->click(); // the results
        } else {
            FlowDriver::startSeries(f(), p);
            subject(); // and the results
        }
        QVERIFY(f().sgTab->isVisibleTo(&f().window));
        QStringList messages = fixture->recorder.messages;
        messages.replaceInStrings(failure, QStringLiteral("(failed)"));
        for (const QString& conclusion : {AgreementText(), DifferenceText()})
            messages.replaceInStrings(conclusion, QStringLiteral("(conclusion)"));
        QCOMPARE(messages, expected);
        // Written again, the journal has every trial.
        if (freedAfter)
            QCOMPARE(trials(f().journal.trialPath()).size(), 4);
        else
            QVERIFY(f().journal.trialPath().isEmpty());
    }

    // A series broken off before its first trial leaves no files.
    void noTrialNoFiles() {
        FlowDriver::startExperiment(f(), {});
        f().btClose3->click();
        QVERIFY(!QFile::exists(folder()));
    }

    void off() {
        f().controller.setJournalEnabled(false);
        FlowDriver::Parameters p;
        p.group = true;
        p.maxExposure = QStringLiteral("55");
        FlowDriver::startExperiment(f(), p);
        FlowDriver::runSubject(f(), {true, false});
        f().btClose4->click();
        QVERIFY(f().sgTab->isVisibleTo(&f().window)); // the experiment ran to its results
        QVERIFY(!QFile::exists(folder()));
        QVERIFY(f().journal.trialPath().isEmpty());
        // Turned on again, the next experiment has its journal.
        f().controller.setJournalEnabled(true);
        f().btClose6->click();
        FlowDriver::startSeries(f(), p);
        FlowDriver::trial(f(), true);
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
