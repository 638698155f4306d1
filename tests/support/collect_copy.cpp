// One program's copy into a lab's collection folder, as the window makes it
// at a subject's end, for the tests and the benchmark that run many at once.
//
// Usage: collect_copy FOLDER TRIALS SERIES STARTED RUN-ID [GO-FILE]
// With GO-FILE it begins once that file is there, so that many begin
// together. Status 0 when the copy arrived, 1 when it failed.

#include "journal/JournalCollector.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6) {
        std::fputs("usage: collect_copy FOLDER TRIALS SERIES STARTED RUN-ID [GO-FILE]\n", stderr);
        return 2;
    }
    if (args.size() > 6)
        while (!QFileInfo::exists(args[6]))
            QThread::usleep(200);
    JournalCollector collector(args[1]);
    collector.collect({args[2], args[3], QDateTime::fromString(args[4], Qt::ISODate), args[5]});
    collector.wait(collector.times().copy + std::chrono::seconds(1));
    const QString failure = collector.failure();
    if (!failure.isEmpty())
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    return failure.isEmpty() && !collector.busy() ? 0 : 1;
}
