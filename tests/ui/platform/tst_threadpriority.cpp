#include "platform/ThreadPriority.h"

#include <QTest>

#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}
} // namespace

class TestThreadPriority : public QObject {
    Q_OBJECT
private slots:
    // Raised where the system allows it, otherwise left alone; either way the
    // thread ends as it began.
    void raisedForAStretchAndPutBack() {
        const int before = niceOfThisThread();
        ThreadPriority::Raise();
        if (ThreadPriority::Raised()) {
            QCOMPARE(niceOfThisThread(), -10);
            ThreadPriority::Raise(); // once raised, a second call changes nothing
            ThreadPriority::Restore();
            QVERIFY(!ThreadPriority::Raised());
        }
        QCOMPARE(niceOfThisThread(), before);
        ThreadPriority::Restore(); // nothing to put back
        QCOMPARE(niceOfThisThread(), before);
    }

    // Only the presenting thread: one already running elsewhere keeps its own.
    void otherThreadsAreNotTouched() {
        std::atomic<int> stage{0};
        int otherBefore = 0, otherDuring = 0;
        bool otherRaised = true;
        std::thread other([&] {
            otherBefore = niceOfThisThread();
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
            otherDuring = niceOfThisThread();
            otherRaised = ThreadPriority::Raised();
            stage = 3;
        });
        while (stage != 1)
            std::this_thread::yield();
        ThreadPriority::Raise();
        stage = 2;
        while (stage != 3)
            std::this_thread::yield();
        ThreadPriority::Restore();
        other.join();
        QCOMPARE(otherDuring, otherBefore);
        QVERIFY(!otherRaised);
    }

    void switchedOffItRaisesNothing() {
        const int before = niceOfThisThread();
        ThreadPriority::SetEnabled(false);
        ThreadPriority::Raise();
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), before);
        ThreadPriority::SetEnabled(true);
    }
};

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
