// The lab's collection folder: where the settings name it, what arrives there
// and under which names, a folder that takes nothing, and a share that hangs.

#include "JournalRuns.h"
#include "TestFiles.h"
#include "journal/JournalCollector.h"
#include "journal/JournalTexts.h"
#include "journal/PendingCopies.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

const QDateTime kStart(QDate(2026, 12, 23), QTime(10, 30, 0, 0), QTimeZone(3 * 3600));

} // namespace

class TestJournalCollector : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QTemporaryDir config;
    QString path(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }

    CollectRequest experiment(const QString& folder, const QDateTime& start, const QString& runId,
                              int subjects = 2) {
        QDir().mkpath(folder);
        JournalRun run(folder, start);
        run.series(JournalParams(ExperimentForm::Group, "55", "220", "2"));
        for (int k = 0; k < subjects; ++k) {
            if (k)
                run.nextSubject();
            run.subject(0.5);
        }
        return {run.trialPath(), run.seriesPath(), start, runId};
    }

    // A share, a journal whose trials file nobody writes to (a FIFO, so its
    // copy hangs until someone does) and a second journal queued behind it.
    struct HungAndNext {
        QString share;
        CollectRequest hung, next;
    };
    HungAndNext hungAndNext() {
        HungAndNext h{path("share"), experiment(path("local"), kStart, "run-1"),
                      experiment(path("local"), kStart.addSecs(60), "run-2", 1)};
        h.hung.trialPath = path("fifo");
        if (!QDir().mkpath(h.share) ||
            ::mkfifo(QFile::encodeName(h.hung.trialPath).constData(), 0600) != 0)
            h.share.clear();
        return h;
    }

private slots:
    void initTestCase() {
        // The system's settings, not this machine's: read once per process.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.path()));
    }
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void folderFromTheSystemSettings_data() {
        QTest::addColumn<bool>("xdg");
        QTest::newRow("the XDG config folders") << true;
        QTest::newRow("the system's settings folder") << false;
    }
    void folderFromTheSystemSettings() {
        QFETCH(bool, xdg);
        QTemporaryDir other;
        const QString folder = xdg ? config.path() : other.path();
        if (!xdg)
            QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder);
        QVERIFY(CollectionFolder().isEmpty());
        QDir().mkpath(folder + "/perception");
        QFile ini(folder + "/perception/perception.conf");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[journal]\ncollect=/mnt/lab/journals\n");
        ini.close();
        QCOMPARE(CollectionFolder(), QStringLiteral("/mnt/lab/journals"));
        QVERIFY(QFile::remove(ini.fileName()));
        QVERIFY(CollectionFolder().isEmpty());
    }

    void namedByStartAndRun() {
        const CollectRequest r{"/x/2026-12-23_10-30-00.csv", "/x/2026-12-23_10-30-00_series.csv",
                               kStart, "0b7c53a4-5d5e-4a4b-9d59-0d6c0c8e6f11"};
        const CollectedNames names = CollectedNamesOf(r);
        const QString stem = TimeStem(kStart) + "_0b7c53a4-5d5e-4a4b-9d59-0d6c0c8e6f11";
        QCOMPARE(names.trials, stem + ".csv");
        QCOMPARE(names.series, stem + "_series.csv");
        // Files written before run ids keep their own name.
        const CollectedNames old = CollectedNamesOf({r.trialPath, r.seriesPath, kStart, {}});
        QCOMPARE(old.trials, QStringLiteral("2026-12-23_10-30-00.csv"));
        QCOMPARE(old.series, QStringLiteral("2026-12-23_10-30-00_series.csv"));
    }

    // Whole, readable by the share's group, and the next copy of the same
    // experiment takes the place of the last.
    void copiesArriveWhole() {
        const QString share = path("share");
        QDir().mkpath(share);
        JournalCollector collector(share);
        QSignalSpy copied(&collector, &JournalCollector::copied);
        const CollectRequest r = experiment(path("local"), kStart, "run-1");
        // A line being written when the copy reads the file stays behind.
        QFile trials(r.trialPath);
        QVERIFY(trials.open(QIODevice::Append));
        trials.write("group,3,1,1,55,timed,,55.2");
        trials.close();
        collector.collect(r);
        QVERIFY(collector.busy());
        const CollectedNames names = CollectedNamesOf(r);
        QTRY_COMPARE(copied.size(), 1);
        QCOMPARE(copied[0][0].toString(), share + "/" + names.trials);
        QVERIFY(!collector.busy());
        QVERIFY(collector.failure().isEmpty());
        QByteArray whole = contents(r.trialPath);
        whole.chop(int(qstrlen("group,3,1,1,55,timed,,55.2")));
        QCOMPARE(contents(share + "/" + names.trials), whole);
        QCOMPARE(contents(share + "/" + names.series), contents(r.seriesPath));
        QCOMPARE(mode(share + "/" + names.trials), 0640);
        QCOMPARE(mode(share + "/" + names.series), 0640);
        QCOMPARE(QDir(share).entryList(QDir::Files | QDir::Hidden).size(), 2);

        QVERIFY(trials.open(QIODevice::Append));
        trials.write("\r\n");
        trials.close();
        collector.collect(r);
        QTRY_COMPARE(copied.size(), 2);
        QCOMPARE(contents(share + "/" + names.trials), contents(r.trialPath));
        QCOMPARE(QDir(share).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A folder that takes nothing: said so, nothing half written left, and
    // the copy made at the next request once the folder takes files again.
    void failedCopyRetriedAtTheNextRequest() {
        const QString share = path("share");
        // As root a folder without write permission takes files all the same:
        // there the share is not mounted (absent) instead.
        const bool root = ::geteuid() == 0;
        if (!root) {
            QDir().mkpath(share);
            QVERIFY(QFile::setPermissions(share, QFile::ReadOwner | QFile::ExeOwner));
        }
        JournalCollector collector(share);
        QSignalSpy failed(&collector, &JournalCollector::failed);
        QSignalSpy copied(&collector, &JournalCollector::copied);
        const CollectRequest first = experiment(path("local"), kStart, "run-1");
        collector.collect(first);
        QTRY_COMPARE(failed.size(), 1);
        QTRY_VERIFY(!collector.busy());
        QCOMPARE(collector.failure(), failed[0][0].toString());
        QVERIFY2(collector.failure().contains(share) &&
                     collector.failure().contains(first.trialPath),
                 qPrintable(collector.failure()));
        QVERIFY(collector.failure().contains(CollectedNamesOf(first).series));
        QVERIFY(!QDir(share).exists() || QDir(share).isEmpty(QDir::Files | QDir::Hidden));
        QVERIFY(!root || !QDir(share).exists()); // the folder is never made

        if (root)
            QDir().mkpath(share);
        else
            QVERIFY(QFile::setPermissions(share,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const CollectRequest second = experiment(path("local"), kStart.addSecs(3600), "run-2", 1);
        collector.collect(second);
        QTRY_COMPARE(copied.size(), 2);
        QCOMPARE(failed.size(), 1);
        QVERIFY(collector.failure().isEmpty());
        for (const CollectRequest& r : {first, second}) {
            const CollectedNames names = CollectedNamesOf(r);
            QCOMPARE(contents(share + "/" + names.trials), contents(r.trialPath));
            QCOMPARE(contents(share + "/" + names.series), contents(r.seriesPath));
        }
        // The one owed first arrives first.
        QCOMPARE(copied[0][0].toString(), share + "/" + CollectedNamesOf(first).trials);
    }

    // A share that does not answer (here a file nobody writes to): neither
    // the request nor the collector's end waits for it, and nothing more is
    // copied until it has answered.
    void aHungShareBlocksNothing() {
        const auto [share, hung, next] = hungAndNext();
        QVERIFY(!share.isEmpty());

        auto collector = std::make_unique<JournalCollector>(share);
        QSignalSpy copied(collector.get(), &JournalCollector::copied);
        collector->collect(hung);
        collector->collect(next);
        // The series of the hung one is there, then it waits for its trials.
        QTRY_VERIFY(QFile::exists(share + "/" + CollectedNamesOf(hung).series));
        QVERIFY(collector->busy());
        QVERIFY(copied.isEmpty());
        QVERIFY(!QFile::exists(share + "/" + CollectedNamesOf(next).series));

        // It answers: the hung copy lands, then the next.
        const int writer = ::open(QFile::encodeName(hung.trialPath).constData(), O_WRONLY);
        QVERIFY(writer >= 0);
        QCOMPARE(::write(writer, "a,b\r\n1,2\r\n", 10), 10);
        ::close(writer);
        QTRY_COMPARE(copied.size(), 2);
        QCOMPARE(copied[0][0].toString(), share + "/" + CollectedNamesOf(hung).trials);
        QCOMPARE(contents(share + "/" + CollectedNamesOf(hung).trials),
                 QByteArray("a,b\r\n1,2\r\n"));
        QCOMPARE(contents(share + "/" + CollectedNamesOf(next).trials), contents(next.trialPath));

        // Hung again (its series copied anew, the copy now at its trials),
        // and the collector is gone at once.
        QVERIFY(QFile::remove(share + "/" + CollectedNamesOf(hung).series));
        collector->collect(hung);
        QTRY_VERIFY(QFile::exists(share + "/" + CollectedNamesOf(hung).series));
        collector.reset();
        const int release = ::open(QFile::encodeName(hung.trialPath).constData(), O_WRONLY);
        QVERIFY(release >= 0);
        ::close(release);
    }

    // A copy past its bound counts as failed, whatever the share still does;
    // the next copy does not wait behind it, and one more past its bound is
    // left behind as well.
    void aHungCopyIsLeftBehindAtItsBound() {
        const auto [share, hung, next] = hungAndNext();
        QVERIFY(!share.isEmpty());
        CollectTimes times;
        times.copy = std::chrono::milliseconds(200);
        JournalCollector collector(share, times);
        QSignalSpy failed(&collector, &JournalCollector::failed);
        QSignalSpy copied(&collector, &JournalCollector::copied);
        collector.collect(hung);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(collector.failure(),
                 CollectFailedText(share, hung.trialPath, CollectNoAnswerText(1)));
        collector.collect(next);
        QTRY_COMPARE(copied.size(), 1);
        QCOMPARE(copied[0][0].toString(), share + "/" + CollectedNamesOf(next).trials);
        QCOMPARE(contents(share + "/" + CollectedNamesOf(next).trials), contents(next.trialPath));
        // The hung one was tried again and is past its bound once more.
        QTRY_COMPARE(failed.size(), 2);
        QVERIFY(!QFile::exists(share + "/" + CollectedNamesOf(hung).trials));
        // Both workers left behind are let go.
        for (int k = 0; k < 2; ++k) {
            const int release = ::open(QFile::encodeName(hung.trialPath).constData(), O_WRONLY);
            QVERIFY(release >= 0);
            ::close(release);
        }
    }

    // A copy that fails is kept in the record (which journal, since when,
    // the latest reason), readable by the user alone; a later start tries it
    // again, and once it arrives it leaves the record. Lines a hand has
    // spoiled, and journals removed since, are dropped.
    void pendingCopiesKeptInTheRecord() {
        const QString share = path("share");
        const QString record = PendingRecordPath(path("local"));
        const CollectRequest first = experiment(path("local"), kStart, "run-1");
        const CollectRequest gone = experiment(path("local"), kStart.addSecs(60), "run-2", 1);
        QDateTime since;
        {
            JournalCollector collector(share);
            collector.setRecord(record);
            QSignalSpy failed(&collector, &JournalCollector::failed);
            collector.collect(first);
            collector.collect(gone);
            QVERIFY(collector.wait(std::chrono::seconds(5)));
            QCOMPARE(failed.size(), 2);
            QCOMPARE(failed[0][1].toString(), first.trialPath);
            std::vector<PendingCopy> kept = ReadPendingCopies(record);
            QCOMPARE(kept.size(), std::size_t(2));
            QCOMPARE(kept[0].request.trialPath, first.trialPath);
            QCOMPARE(kept[0].request.seriesPath, first.seriesPath);
            QCOMPARE(kept[0].request.runId, first.runId);
            QCOMPARE(kept[0].request.started, first.started);
            QVERIFY(kept[0].reason.contains(CollectedNamesOf(first).series));
            QVERIFY(kept[0].since.isValid());
            QCOMPARE(mode(record), 0600);
            since = kept[0].since;
            // Failed again: the time it has been owed since stays.
            QTest::qWait(20);
            collector.collect(first);
            QVERIFY(collector.wait(std::chrono::seconds(5)));
            kept = ReadPendingCopies(record);
            QCOMPARE(kept.size(), std::size_t(2));
            QCOMPARE(kept[0].since, since);
        }
        QVERIFY(QFile::remove(gone.trialPath));
        QFile edited(record);
        QVERIFY(edited.open(QIODevice::Append));
        edited.write("\"never closed\r\n,,,\r\n");
        edited.close();

        QDir().mkpath(share);
        JournalCollector next(share);
        next.setRecord(record);
        QSignalSpy copied(&next, &JournalCollector::copied);
        next.retry();
        QVERIFY(next.wait(std::chrono::seconds(5)));
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied[0][1].toString(), first.trialPath);
        QCOMPARE(contents(share + "/" + CollectedNamesOf(first).trials), contents(first.trialPath));
        QVERIFY(ReadPendingCopies(record).empty());
        QVERIFY(!QFile::exists(record));
    }

    // The share holds the copy already, or a later one of the same journal
    // (a worker left behind that answered late, another PC's retry): it is
    // left as it is, and that counts as arrived.
    void nothingCopiedOverTheSameOrALaterCopy_data() {
        QTest::addColumn<bool>("later");
        QTest::newRow("the same") << false;
        QTest::newRow("a later one") << true;
    }
    void nothingCopiedOverTheSameOrALaterCopy() {
        QFETCH(bool, later);
        const QString share = path("share");
        QDir().mkpath(share);
        const CollectRequest r = experiment(path("local"), kStart, "run-1");
        const CollectedNames names = CollectedNamesOf(r);
        QByteArray held = contents(r.trialPath);
        if (later)
            held += "group,3,1,1,55,timed,,55.2\r\n";
        QFile copy(share + "/" + names.trials);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(held);
        copy.close();
        QVERIFY(QFile::copy(r.seriesPath, share + "/" + names.series));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(copy.fileName()).constData(), &before), 0);
        JournalCollector collector(share);
        QSignalSpy copied(&collector, &JournalCollector::copied);
        collector.collect(r);
        QVERIFY(collector.wait(std::chrono::seconds(5)));
        QCOMPARE(copied.size(), 1);
        QVERIFY(collector.failure().isEmpty());
        QCOMPARE(contents(copy.fileName()), held);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(copy.fileName()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(QDir(share).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Thirty lab PCs (cloned: the same start time, their own run ids) copy
    // into the folder at once: every file arrives whole, none takes
    // another's place, no temporary file is left.
    void thirtyAtOnce() {
        const QString share = path("share");
        QDir().mkpath(share);
        std::vector<CollectRequest> requests;
        for (int k = 0; k < 30; ++k)
            requests.push_back(experiment(path("pc%1").arg(k), kStart,
                                          QUuid::createUuid().toString(QUuid::WithoutBraces),
                                          1 + k % 7));
        const QString go = path("go");
        std::vector<std::unique_ptr<QProcess>> copies;
        for (const CollectRequest& r : requests) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copies.back()->start(COLLECT_COPY, {share, r.trialPath, r.seriesPath,
                                                r.started.toString(Qt::ISODate), r.runId, go});
        }
        for (const auto& p : copies)
            QVERIFY(p->waitForStarted());
        QFile(go).open(QIODevice::WriteOnly);
        for (const auto& p : copies) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(QDir(share).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 60);
        for (const CollectRequest& r : requests) {
            const CollectedNames names = CollectedNamesOf(r);
            QCOMPARE(contents(share + "/" + names.trials), contents(r.trialPath));
            QCOMPARE(contents(share + "/" + names.series), contents(r.seriesPath));
        }
    }
};

QTEST_GUILESS_MAIN(TestJournalCollector)
#include "tst_journalcollector.moc"
