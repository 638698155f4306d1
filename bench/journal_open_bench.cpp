// How long opening journals takes, and how much memory: a 100-subject group
// journal (18 steps x 20 trials x 100 = 36,000 lines) read and its table
// counted again, and ten journals of 10 subjects merged into one group. The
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
#include "platform/DotFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

bool measure(const char* what, int runs, const std::function<bool()>& open) {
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
             "worst %.1f\n",
             what, Quantile(f.ms, 0.5), Quantile(f.ms, 0.95), worstMs, Quantile(f.mb, 0.5),
             worstMb);
    const bool met = Quantile(f.ms, 0.5) < 300 && worstMb < 50;
    DotPrint(stdout, "  target: median under 300 ms, memory under 50 MB -> %s\n",
             met ? "met" : "NOT met");
    return met;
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
    return met ? 0 : 1;
}
