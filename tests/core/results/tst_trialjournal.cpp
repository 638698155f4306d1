// The journal's files on the disk: where, named how, readable by whom, what
// they hold line by line, and what a folder or a disk that takes nothing does.

#include "results/TrialJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QDateTime kStart(QDate(2026, 12, 23), QTime(13, 5, 7, 250), QTimeZone(3 * 3600));

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

int mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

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

    // Individual form: the second series' parameters at its own first trial.
    void oneLinePerSeries() {
        ExperimentParameters first;
        first.texts = {"3", "55", "990", "5", "Цифры", "Матрица", "1", "0,9545"};
        ExperimentParameters second = first;
        second.texts.symbolSet = QStringLiteral("Все символы");
        second.windows = {true, true, false, false, false};
        journal->NewExperiment();
        journal->SeriesStarts(first);
        journal->TrialStarts(kStart);
        journal->TrialStarts(kStart.addSecs(5));
        journal->SeriesStarts(second);
        journal->TrialStarts(kStart.addSecs(60));
        journal->TrialStarts(kStart.addSecs(65));
        QCOMPARE(contents(journal->seriesPath()),
                 QByteArray("series,form,started,symbol_size,min_exposure_ms,max_exposure_ms,"
                            "trials_per_step,symbol_set,layout,symbol_count,confidence,"
                            "background_colour,window_colour,symbol_colour,windows\r\n"
                            "1,individual,2026-12-23T13:05:07.250+03:00,3,55,990,5,"
                            "\xD0\xA6\xD0\xB8\xD1\x84\xD1\x80\xD1\x8B,"
                            "\xD0\x9C\xD0\xB0\xD1\x82\xD1\x80\xD0\xB8\xD1\x86\xD0\xB0,1,0.9545,"
                            "#FFFFFF,#000000,#FFFFFF,3\r\n"
                            "2,individual,2026-12-23T13:06:07.250+03:00,3,55,990,5,"
                            "\xD0\x92\xD1\x81\xD0\xB5 "
                            "\xD1\x81\xD0\xB8\xD0\xBC\xD0\xB2\xD0\xBE\xD0\xBB\xD1\x8B,"
                            "\xD0\x9C\xD0\xB0\xD1\x82\xD1\x80\xD0\xB8\xD1\x86\xD0\xB0,1,0.9545,"
                            "#FFFFFF,#000000,#FFFFFF,1 2\r\n"));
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
        QVERIFY(journal->trialPath().isEmpty());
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
