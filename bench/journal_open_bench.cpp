// How long opening journals takes, and how much memory: a 100-subject group
// journal (18 steps x 20 trials x 100 = 36,000 lines) read and its table
// counted again, ten journals of 10 subjects merged into one group, and a
// file of a million lines with a trial out of place at line 329 refused. The
// journals are written first by the real trial journal, as an experiment
// writes them. Not a test; run it by hand:
//
//   journal_open_bench [--runs N] [--folder DIR]
//
// The folder defaults to a new one in /dev/shm (the writer's fdatasync per
// line makes 72,000 lines slow on a disk), removed afterwards. The window's
// part (filling the table) is not in these figures.
#include "JournalSet.h"
#include "Statistics.h"

#include "journal/JournalMerge.h"
#include "journal/JournalReader.h"
#include "platform/DotFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using bench::Quantile;

struct Figures {
    std::vector<double> ms;
    std::vector<double> mb;
};

bool measure(const char* what, int runs, const std::function<bool()>& open, double msTarget = 300,
             double mbTarget = 50) {
    Figures f;
    for (int i = 0; i < runs; ++i) {
        bench::ResetPeak();
        const long before = bench::ProcStatus("VmRSS");
        const auto t0 = std::chrono::steady_clock::now();
        if (!open())
            return false;
        const auto t1 = std::chrono::steady_clock::now();
        f.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        f.mb.push_back(double(bench::ProcStatus("VmHWM") - before) / 1024.0);
    }
    const double worstMs = bench::Worst(f.ms);
    const double worstMb = bench::Worst(f.mb);
    DotPrint(stdout,
             "%s, ms: median %.1f, p95 %.1f, worst %.1f; peak RSS growth, MB: median %.1f, "
             "p95 %.1f, worst %.1f\n",
             what, Quantile(f.ms, 0.5), Quantile(f.ms, 0.95), worstMs, Quantile(f.mb, 0.5),
             Quantile(f.mb, 0.95), worstMb);
    const bool met = Quantile(f.ms, 0.5) < msTarget && worstMb < mbTarget;
    DotPrint(stdout, "  target: median under %.0f ms, memory under %.0f MB -> %s\n", msTarget,
             mbTarget, met ? "met" : "NOT met");
    return met;
}

// A file of a million lines, the big journal's trials over and over, in
// which line 329 repeats line 328: a trial out of place near its top.
QString writeLongBadJournal(const QString& big, const QString& folder) {
    QFile in(big);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    const QString path = folder + QStringLiteral("/long.csv");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray chunk = lines[0] + '\n';
    for (int line = 2; line <= 1'000'000; ++line) {
        const int at = line == 329 ? 327 : 1 + (line - 2) % int(lines.size() - 1);
        chunk += lines[at] + '\n';
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
    out.close();
    QFile::copy(JournalPathsOf(big).series, JournalPathsOf(path).series);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    QString parent = QStringLiteral("/dev/shm");
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--folder"))
            parent = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir dir(parent + QStringLiteral("/journal_open_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "journal_open_bench: no folder in %s\n", qPrintable(parent));
        return 1;
    }
    DotPrint(stdout, "journal_open_bench: writing the journals in %s\n", qPrintable(dir.path()));
    const bench::JournalSet journals = bench::WriteJournalSet(dir.path());
    const QString& big = journals.big;
    const QStringList& ten = journals.ten;

    const auto opens = [](const QStringList& paths, int subjects) {
        const OpenedJournals opened = OpenJournals(paths);
        if (!opened.results || opened.results->state.SubjectNo != subjects) {
            std::fprintf(stderr, "journal_open_bench: %s\n", qPrintable(opened.error));
            return false;
        }
        return true;
    };
    bool met = measure("100-subject group journal (36,000 lines) read and counted", runs,
                       [&] { return opens({big}, 100); });
    met =
        measure("10 journals of 10 subjects merged", runs, [&] { return opens(ten, 100); }) && met;

    // Refused at its bad line, without reading the rest.
    const QString longBad = writeLongBadJournal(big, dir.path());
    DotPrint(stdout, "a 1,000,000-line journal of %.0f MB, line 329 out of place\n",
             double(QFileInfo(longBad).size()) / (1 << 20));
    const auto refused = [&] {
        const OpenedJournals opened = OpenJournals({longBad});
        if (opened.results || !opened.error.contains(QStringLiteral("строка 329:"))) {
            std::fprintf(stderr, "journal_open_bench: not refused at line 329: %s\n",
                         qPrintable(opened.error));
            return false;
        }
        return true;
    };
    met =
        measure("1,000,000 lines, line 329 out of place: refused", runs, refused, 100, 100) && met;
    return met ? 0 : 1;
}
