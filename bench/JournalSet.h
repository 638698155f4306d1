#pragma once
// What the journal-opening benchmarks share: the journals they open, written
// by the real trial journal as an experiment writes them, and the process's
// memory as Linux counts it.

#include "JournalRuns.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace bench {

// A 100-subject group journal (18 steps x 20 trials x 100 = 36,000 lines),
// and ten journals of 10 subjects each, started a minute apart, to merge.
struct JournalSet {
    QString big;
    QStringList ten;
};

inline JournalSet WriteJournalSet(const QString& folder) {
    using namespace TestSupport;
    const QDateTime start(QDate(2026, 12, 23), QTime(9, 0), QTimeZone(3 * 3600));
    const ExperimentParameters p = JournalParams(ExperimentForm::Group, "55", "990", "20");
    JournalSet set;
    set.big = GroupJournal(folder + QStringLiteral("/big"), start, 100, p, 1);
    for (int k = 0; k < 10; ++k)
        set.ten << GroupJournal(folder + QStringLiteral("/pc%1").arg(k), start.addSecs(60 * k), 10,
                                p, unsigned(k + 2));
    return set;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when not there.
inline long ProcStatus(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toLong();
    return -1;
}

// The peak resident memory counted afresh from now (Linux: clear_refs 5).
inline void ResetPeak() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

} // namespace bench
