#include "platform/ThreadPriority.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The raised nice value, and the right it needs.
constexpr int kRaised = -10;
constexpr int kCapSysNice = 23;

id_t thisThread() {
    return static_cast<id_t>(syscall(SYS_gettid));
}
int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, thisThread());
}
bool setNiceOfThisThread(int nice) {
    return setpriority(PRIO_PROCESS, thisThread(), nice) == 0;
}

bool hasCapSysNice() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            bool ok = false;
            const qulonglong caps = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caps >> kCapSysNice) & 1u;
        }
    }
    return false;
}

// Why this machine does not let a thread go to the raised nice value, asked
// of the system itself, not of the code under test; empty where it does.
QByteArray whyRaisingIsRefused() {
    if (hasCapSysNice())
        return {};
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return "RLIMIT_NICE cannot be read and there is no CAP_SYS_NICE";
    // The limit allows nice values down to 20 - rlim_cur.
    if (limit.rlim_cur == RLIM_INFINITY || 20 - static_cast<long long>(limit.rlim_cur) <= kRaised)
        return {};
    return "raising the priority is not allowed here: no CAP_SYS_NICE and RLIMIT_NICE is " +
           QByteArray::number(static_cast<qulonglong>(limit.rlim_cur)) + " (30 needed)";
}

// While it lives, the calling thread may not raise priorities: the right to is
// out of its effective set and the soft limit is 0. Put back at the end.
class RaisingRefused {
public:
    RaisingRefused() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0 || getrlimit(RLIMIT_NICE, &m_limit) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[kCapSysNice / 32].effective &= ~(1u << (kCapSysNice % 32));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
        const rlimit none{0, m_limit.rlim_max};
        m_limited = setrlimit(RLIMIT_NICE, &none) == 0;
    }
    ~RaisingRefused() {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
        if (m_limited)
            setrlimit(RLIMIT_NICE, &m_limit);
    }
    RaisingRefused(const RaisingRefused&) = delete;
    RaisingRefused& operator=(const RaisingRefused&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    rlimit m_limit{};
    bool m_dropped = false;
    bool m_limited = false;
};
} // namespace

#define SKIP_UNLESS_RAISING_IS_ALLOWED()                                                           \
    do {                                                                                           \
        const QByteArray why = whyRaisingIsRefused();                                              \
        if (!why.isEmpty())                                                                        \
            QSKIP(why.constData());                                                                \
    } while (false)

class TestThreadPriority : public QObject {
    Q_OBJECT
    int m_niceAtStart = 0;

private slots:
    void init() { m_niceAtStart = niceOfThisThread(); }
    // Whatever a test left, the thread goes on as it began.
    void cleanup() {
        ThreadPriority::Restore();
        setNiceOfThisThread(m_niceAtStart);
    }

    void raisedForAStretchAndPutBack_data() {
        QTest::addColumn<int>("start");
        QTest::newRow("from 0") << 0;
        QTest::newRow("from 5") << 5;
        QTest::newRow("from the lowest, 19") << 19;
        QTest::newRow("from -9, just above") << -9;
    }
    void raisedForAStretchAndPutBack() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QFETCH(int, start);
        QVERIFY(setNiceOfThisThread(start));
        QCOMPARE(niceOfThisThread(), start);
        QVERIFY(!ThreadPriority::Raised());

        ThreadPriority::Raise();
        QVERIFY(ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), kRaised);
        // once raised, a second call changes nothing, and what is put back is
        // still what the first one found
        ThreadPriority::Raise();
        QCOMPARE(niceOfThisThread(), kRaised);
        ThreadPriority::Restore();
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), start);
    }

    // A thread already at or above the raised priority keeps its own: raising
    // never lowers it, and putting back changes nothing.
    void neverLowered_data() {
        QTest::addColumn<int>("start");
        QTest::newRow("at -10") << -10;
        QTest::newRow("at -15") << -15;
        QTest::newRow("at the highest, -20") << -20;
    }
    void neverLowered() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QFETCH(int, start);
        QVERIFY(setNiceOfThisThread(start));
        ThreadPriority::Raise();
        QCOMPARE(niceOfThisThread(), start);
        QVERIFY(!ThreadPriority::Raised());
        ThreadPriority::Restore();
        QCOMPARE(niceOfThisThread(), start);
    }

    // Put back once: a second call, or one without a raise, leaves whatever
    // the thread has meanwhile.
    void restoreWithNothingToPutBack() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QVERIFY(setNiceOfThisThread(3));
        ThreadPriority::Restore();
        QCOMPARE(niceOfThisThread(), 3);
        ThreadPriority::Raise();
        ThreadPriority::Restore();
        QCOMPARE(niceOfThisThread(), 3);
        QVERIFY(setNiceOfThisThread(7));
        ThreadPriority::Restore();
        QCOMPARE(niceOfThisThread(), 7);
    }

    // A scope puts back what it found however it ends, a fault inside it
    // included; overlapping scopes share one raise until the last ends.
    void scopePutsBackAfterAFault() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QVERIFY(setNiceOfThisThread(6));
        int during = 99;
        try {
            const ThreadPriority::Scope raised;
            during = niceOfThisThread();
            throw std::runtime_error("fault inside the exposure");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(during, kRaised);
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), 6);
    }
    void overlappingScopesShareOneRaise() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QVERIFY(setNiceOfThisThread(1));
        {
            const ThreadPriority::Scope outer;
            {
                const ThreadPriority::Scope inner;
                QCOMPARE(niceOfThisThread(), kRaised);
            }
            QVERIFY(ThreadPriority::Raised());
            QCOMPARE(niceOfThisThread(), kRaised);
        }
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), 1);
    }

    // Only the presenting thread: one already running elsewhere keeps its own.
    void otherThreadsAreNotTouched() {
        SKIP_UNLESS_RAISING_IS_ALLOWED();
        QVERIFY(setNiceOfThisThread(0));
        std::atomic<int> stage{0};
        int otherBefore = 99, otherDuring = 99;
        bool otherRaised = true;
        std::thread other([&] {
            setNiceOfThisThread(4);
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
        const int presentingDuring = niceOfThisThread();
        stage = 2;
        while (stage != 3)
            std::this_thread::yield();
        ThreadPriority::Restore();
        other.join();
        QCOMPARE(presentingDuring, kRaised);
        QCOMPARE(otherBefore, 4);
        QCOMPARE(otherDuring, 4);
        QVERIFY(!otherRaised);
        QCOMPARE(niceOfThisThread(), 0);
    }

    // Refused, everything carries on as before: nothing raised, nothing to
    // put back. Where the machine allows raising, the right is taken away
    // for the test.
    void refusedItCarriesOnAsBefore() {
        QVERIFY(setNiceOfThisThread(2));
        const RaisingRefused refused;
        if (setNiceOfThisThread(kRaised)) {
            setNiceOfThisThread(2);
            QSKIP("the right to raise the priority cannot be taken away here");
        }
        QCOMPARE(niceOfThisThread(), 2);
        ThreadPriority::Raise();
        QVERIFY(!ThreadPriority::Raised());
        QCOMPARE(niceOfThisThread(), 2);
        ThreadPriority::Restore();
        QCOMPARE(niceOfThisThread(), 2);
    }
};

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "tst_threadpriority.moc"
