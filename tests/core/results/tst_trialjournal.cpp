// The journal's files on the disk: where, named how, readable by whom, what
// they hold line by line, and what a folder or a disk that takes nothing does.

#include "TestFiles.h"
#include "results/Csv.h"
#include "results/TrialJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
using TestSupport::contents;
using TestSupport::mode;

const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7, 250), QTimeZone(3 * 3600));

TrialRecord trial(int no, const QString& answer) {
    TrialRecord r;
    r.subject = 1;
    r.step = 18;
    r.trial = no;
    r.lengthMs = 990.25;
    r.window = 3;
    r.stimulus = QStringLiteral("4711");
    r.answer = answer;
    r.right = answer == r.stimulus;
    r.confirmed = kStart.addSecs(no);
    return r;
}

const QByteArray kTrialHeader = "form,subject,step,trial,nominal_ms,path,frames,length_ms,window,"
                                "stimulus,answer,verdict,time,outcome\r\n";
const QByteArray kTrial1 = "individual,1,18,1,990,timed,,990.250,3,4711,4711,right,"
                           "2026-12-23T13:05:08.250+03:00,ok\r\n";
const QByteArray kTrial2 = "individual,1,18,2,990,timed,,990.250,3,4711,\"'=1\",wrong,"
                           "2026-12-23T13:05:09.250+03:00,ok\r\n";

} // namespace

class TestTrialJournal : public QObject {
    Q_OBJECT
    QStringList reports;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TrialJournal> journal;

    QString folder() const { return dir->path() + QStringLiteral("/share/perception"); }
    QString stem() const {
        // The local time of the start names the files.
        return folder() + QLatin1Char('/') + TimeStem(kStart);
    }

private slots:
    void init() {
        reports.clear();
        dir = std::make_unique<QTemporaryDir>();
        journal = std::make_unique<TrialJournal>([this](const QString& l) { reports << l; });
        journal->setFolder(folder());
    }
    void cleanup() { journal.reset(); }

    void folderFromXdg() {
        qputenv("XDG_DATA_HOME", "/nonexistent/data");
        QCOMPARE(JournalFolder(), QStringLiteral("/nonexistent/data/perception"));
    }

    void filesAtTheFirstTrial() {
        // A trial outside any experiment leaves no trace.
        journal->TrialStarts(kStart.addSecs(-60));
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        QVERIFY(!QFile::exists(folder()));
        QVERIFY(!journal->started().isValid());
        journal->NewExperiment();
        journal->SeriesStarts(ExperimentParameters{});
        QVERIFY(!QFile::exists(folder()));
        journal->TrialStarts(kStart);
        QCOMPARE(journal->trialPath(), stem() + QStringLiteral(".csv"));
        QCOMPARE(journal->seriesPath(), stem() + QStringLiteral("_series.csv"));
        QCOMPARE(mode(folder()), 0700);
        QCOMPARE(mode(dir->path() + QStringLiteral("/share")), 0700);
        QCOMPARE(mode(journal->trialPath()), 0600);
        QCOMPARE(mode(journal->seriesPath()), 0600);
        // Header first; nothing of the trial until its answer.
        QCOMPARE(contents(journal->trialPath()), kTrialHeader);
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        journal->TrialStarts(kStart.addSecs(1));
        journal->TrialAnswered(trial(2, QStringLiteral("=1")));
        QCOMPARE(contents(journal->trialPath()), kTrialHeader + kTrial1 + kTrial2);
        QCOMPARE(journal->started(), kStart);
        QVERIFY(reports.isEmpty());
    }

    // Individual form: the second series' parameters at its own first trial,
    // each line labelled with the run and how its exposures were shown.
    void oneLinePerSeries() {
        ExperimentParameters first;
        first.texts = {"3", "55", "990", "5", "Цифры", "Матрица", "1", "0,9545"};
        ExperimentParameters second = first;
        second.texts.symbolSet = QStringLiteral("Все символы");
        second.windows = {true, true, false, false, false};
        journal->NewExperiment();
        journal->setRunLabel({"1.0", "lab-pc-07", "The X.Org Foundation", "1.21.1.7", false});
        journal->SeriesStarts(first);
        QVERIFY(journal->runId().isNull());
        journal->TrialStarts(kStart);
        const QUuid run = journal->runId();
        QVERIFY(!run.isNull());
        journal->TrialStarts(kStart.addSecs(5), ExposurePath::FrameLocked, {60, 1});
        journal->SeriesStarts(second);
        journal->TrialStarts(kStart.addSecs(60), ExposurePath::FrameLocked, {60, 1});
        journal->TrialStarts(kStart.addSecs(65));
        QCOMPARE(journal->runId(), run);
        const QByteArray label = ",3,55,990,5,1,0.9545," + run.toByteArray(QUuid::WithoutBraces) +
                                 ",1.0,lab-pc-07,The X.Org Foundation,1.21.1.7,no,";
        QCOMPARE(contents(journal->seriesPath()),
                 QByteArray("series,form,started,symbol_size,min_exposure_ms,max_exposure_ms,"
                            "trials_per_step,symbol_set,layout,symbol_count,confidence,"
                            "background_colour,window_colour,symbol_colour,windows,"
                            "symbol_size_value,min_exposure_value_ms,max_exposure_value_ms,"
                            "trials_per_step_value,symbol_count_value,confidence_value,"
                            "run_id,program_version,host,display_vendor,display_version,"
                            "xwayland,exposure_path,refresh_hz,method,adaptive_trials\r\n"
                            "1,individual,2026-12-23T13:05:07.250+03:00,3,55,990,5,"
                            "\xD0\xA6\xD0\xB8\xD1\x84\xD1\x80\xD1\x8B,"
                            "\xD0\x9C\xD0\xB0\xD1\x82\xD1\x80\xD0\xB8\xD1\x86\xD0\xB0,1,0.9545,"
                            "#FFFFFF,#000000,#FFFFFF,3") +
                     label +
                     "timed,,ascending,\r\n"
                     "2,individual,2026-12-23T13:06:07.250+03:00,3,55,990,5,"
                     "\xD0\x92\xD1\x81\xD0\xB5 "
                     "\xD1\x81\xD0\xB8\xD0\xBC\xD0\xB2\xD0\xBE\xD0\xBB\xD1\x8B,"
                     "\xD0\x9C\xD0\xB0\xD1\x82\xD1\x80\xD0\xB8\xD1\x86\xD0\xB0,1,0.9545,"
                     "#FFFFFF,#000000,#FFFFFF,1 2" +
                     label + "frame-locked,60.000,ascending,\r\n");
        // The next experiment is another run.
        journal->NewExperiment();
        journal->TrialStarts(kStart.addSecs(600));
        QVERIFY(!journal->runId().isNull());
        QVERIFY(journal->runId() != run);
    }

    // Two experiments in the same second; nothing is ever replaced.
    void takenNameGetsSuffix() {
        QVERIFY(QDir().mkpath(folder()));
        QFile taken(stem() + QStringLiteral(".csv"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("someone's\n");
        taken.close();
        journal->NewExperiment();
        journal->TrialStarts(kStart);
        QCOMPARE(journal->trialPath(), stem() + QStringLiteral("_2.csv"));
        QCOMPARE(journal->seriesPath(), stem() + QStringLiteral("_2_series.csv"));
        journal->NewExperiment();
        journal->TrialStarts(kStart);
        QCOMPARE(journal->trialPath(), stem() + QStringLiteral("_3.csv"));
        QCOMPARE(contents(stem() + QStringLiteral(".csv")), QByteArray("someone's\n"));
        QVERIFY(!QFile::exists(stem() + QStringLiteral("_series.csv")));
    }

    void unwritableFolderReportedOncePerExperiment() {
        QFile file(dir->path() + QStringLiteral("/share"));
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where a folder should be
        file.close();
        journal->NewExperiment();
        journal->SeriesStarts(ExperimentParameters{});
        for (int no = 1; no <= 3; ++no) {
            journal->TrialStarts(kStart.addSecs(no));
            journal->TrialAnswered(trial(no, QStringLiteral("4711")));
        }
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith(QStringLiteral("perception: ")), qPrintable(reports[0]));
        QVERIFY2(reports[0].contains(dir->path() + QStringLiteral("/share")),
                 qPrintable(reports[0]));
        QVERIFY(journal->trialPath().isEmpty());
        QCOMPARE(journal->started(), kStart.addSecs(1));
        journal->NewExperiment();
        journal->TrialStarts(kStart.addSecs(10));
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        QCOMPARE(reports.size(), 2);
    }

    // A disk that takes no more: the file keeps its whole lines, and the
    // rest of the experiment writes nothing and says nothing more.
    void fullDiskLeavesWholeLines() {
        journal->NewExperiment();
        journal->TrialStarts(kStart);
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        const QString path = journal->trialPath();
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // Room for half of the next line.
        rlimit small = old;
        small.rlim_cur = rlim_t(kTrialHeader.size() + kTrial1.size() + kTrial2.size() / 2);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        journal->TrialAnswered(trial(2, QStringLiteral("=1")));
        journal->TrialAnswered(trial(3, QStringLiteral("4711")));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(contents(path), kTrialHeader + kTrial1);
        QCOMPARE(reports.size(), 1);
        // The file stays the experiment's: the next trial tries again.
        QCOMPARE(journal->trialPath(), path);
    }

    // A disk full for a while and then freed (or a folder that comes back):
    // each trial tries again, and the lines that did not fit are written with
    // the next that does, in order. The standard error output hears of it
    // once; the operator once per subject while lines are missing.
    void diskFreedAgain_data() {
        QTest::addColumn<int>("firstFull"); // the trials during which nothing fits
        QTest::addColumn<int>("lastFull");
        QTest::newRow("at the first trial: no header, no file") << 1 << 1;
        QTest::newRow("one trial's line") << 2 << 2;
        QTest::newRow("three trials' lines") << 2 << 4;
        QTest::newRow("the last trial's line") << 5 << 5;
    }
    void diskFreedAgain() {
        QFETCH(int, firstFull);
        QFETCH(int, lastFull);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto full = [&old](bool on) {
            rlimit now = old;
            now.rlim_cur = on ? 0 : old.rlim_cur;
            ::setrlimit(RLIMIT_FSIZE, &now);
        };
        ExperimentParameters params;
        journal->NewExperiment();
        journal->SeriesStarts(params);
        QByteArray lines;
        for (int no = 1; no <= 5; ++no) {
            const bool isFull = no >= firstFull && no <= lastFull;
            full(isFull);
            journal->TrialStarts(kStart.addSecs(no - 1));
            const TrialRecord record = trial(no, QStringLiteral("4711"));
            lines += CsvLine(TrialRecordCells(record));
            journal->TrialAnswered(record);
            full(false);
            if (isFull) {
                // A header that cannot be written leaves no empty file.
                if (no == 1)
                    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{});
                else
                    QVERIFY(contents(journal->trialPath()).size() <
                            kTrialHeader.size() + lines.size());
                const auto failure = journal->TakeFailureToReport();
                QVERIFY(failure.has_value());
                // The system's own words, in the locale the test runs under.
                QVERIFY2(failure->contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                         qPrintable(*failure));
                QVERIFY2(failure->contains(folder()), qPrintable(*failure));
                // Once per subject: asked again, nothing new.
                QCOMPARE(journal->TakeFailureToReport(), std::nullopt);
                QCOMPARE(journal->Failure(), failure);
            } else {
                QCOMPARE(contents(journal->trialPath()), kTrialHeader + lines);
                QCOMPARE(journal->TakeFailureToReport(), std::nullopt);
                QCOMPARE(journal->Failure(), std::nullopt);
            }
        }
        std::signal(SIGXFSZ, previous);
        if (lastFull == 5) {
            QVERIFY(journal->Failure().has_value());
            // The lines still missing are tried once more when the next
            // experiment starts.
            const QString path = journal->trialPath();
            journal->NewExperiment();
            QCOMPARE(contents(path), kTrialHeader + lines);
        } else {
            QCOMPARE(contents(journal->trialPath()), kTrialHeader + lines);
        }
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith(QStringLiteral("perception: ")), qPrintable(reports[0]));
        // The series' line, late or not, is there once.
        QCOMPARE(contents(journal->seriesPath().isEmpty() ? stem() + QStringLiteral("_series.csv")
                                                          : journal->seriesPath())
                     .count("\r\n"),
                 2);
    }

    // A folder that cannot be made at first and can later: the files come
    // with the trial that finds it, every earlier line in them.
    void folderMadeLater() {
        QFile blocker(dir->path() + QStringLiteral("/share"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        journal->NewExperiment();
        journal->SeriesStarts(ExperimentParameters{});
        QByteArray lines;
        for (int no = 1; no <= 3; ++no) {
            if (no == 3)
                QVERIFY(blocker.remove());
            journal->TrialStarts(kStart.addSecs(no - 1));
            const TrialRecord record = trial(no, QStringLiteral("4711"));
            lines += CsvLine(TrialRecordCells(record));
            journal->TrialAnswered(record);
        }
        // Named by the experiment's first trial, not by the one that made them.
        QCOMPARE(journal->trialPath(), stem() + QStringLiteral(".csv"));
        QCOMPARE(contents(journal->trialPath()), kTrialHeader + lines);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(journal->Failure(), std::nullopt);
    }

    void offWritesNothing() {
        journal->setEnabled(false);
        journal->NewExperiment();
        journal->SeriesStarts(ExperimentParameters{});
        journal->TrialStarts(kStart);
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        QVERIFY(!QFile::exists(folder()));
        QVERIFY(reports.isEmpty());
        QCOMPARE(journal->started(), kStart);
    }

    // The folders and files the journal makes are the user's alone whatever
    // the umask; folders that were there keep their mode.
    void privateWhateverTheUmask_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("0277") << 0277;
        QTest::newRow("0077") << 0077;
        QTest::newRow("0022") << 0022;
        QTest::newRow("0") << 0;
    }
    void privateWhateverTheUmask() {
        QFETCH(int, mask);
        QVERIFY(QDir().mkpath(dir->path() + QStringLiteral("/open")));
        QVERIFY(QFile::setPermissions(dir->path() + QStringLiteral("/open"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther));
        const QString folder = dir->path() + QStringLiteral("/open/share/perception");
        journal->setFolder(folder);
        const mode_t previous = ::umask(mode_t(mask));
        journal->NewExperiment();
        journal->SeriesStarts(ExperimentParameters{});
        journal->TrialStarts(kStart);
        journal->TrialAnswered(trial(1, QStringLiteral("4711")));
        ::umask(previous);
        QCOMPARE(reports, QStringList{});
        QCOMPARE(mode(dir->path() + QStringLiteral("/open")), 0755);
        QCOMPARE(mode(dir->path() + QStringLiteral("/open/share")), 0700);
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(journal->trialPath()), 0600);
        QCOMPARE(mode(journal->seriesPath()), 0600);
        QCOMPARE(contents(journal->trialPath()), kTrialHeader + kTrial1);
    }

    void privateFolderOnAPath() {
        const QString nested = dir->path() + QStringLiteral("/a/b/c");
        QCOMPARE(MakePrivateFolder(nested), std::nullopt);
        QCOMPARE(mode(dir->path() + QStringLiteral("/a")), 0700);
        QCOMPARE(mode(nested), 0700);
        // Again: already there is fine.
        QCOMPARE(MakePrivateFolder(nested), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTrialJournal)
#include "tst_trialjournal.moc"
