// How long a teacher waits for the report of a whole class: a group of 100
// subjects (18 steps x 20 trials each, 36,000 trial lines) written by the real
// trial journal, then `perception --report` done in this process as the
// command does it: the journal read and counted again, the report's content
// built (the group's curve and conclusion included; the group's curve is also
// timed by itself), the PDF written. Each run is timed whole and by phase. Not a test;
// run it by hand:
//
//   report_bench [--subjects N] [--trials N] [--runs N] [--keep DIR]
//
// With --keep the journal and the last report stay in DIR.
#include "JournalRuns.h"
#include "Statistics.h"

#include "journal/JournalMerge.h"
#include "report/ReportCommand.h"
#include "report/ReportJournals.h"
#include "report/ReportWriter.h"
#include "shown/GroupSummary.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char* what, const std::vector<double>& ms) {
    std::printf("%-22s median %9.1f ms   p95 %9.1f ms   worst %9.1f ms\n", what, bench::Median(ms),
                bench::Quantile(ms, 0.95), bench::Worst(ms));
}

} // namespace

int main(int argc, char** argv) {
    int subjects = 100;
    int trials = 20;
    int runs = 10;
    QString keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--subjects"))
            subjects = std::clamp(std::atoi(argv[i + 1]), 1, 100);
        else if (!std::strcmp(argv[i], "--trials"))
            trials = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--keep"))
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    // As the command runs: no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    const ExperimentParameters p =
        TestSupport::JournalParams(ExperimentForm::Group, QStringLiteral("55"),
                                   QStringLiteral("990"), QString::number(trials));
    const QString journal =
        TestSupport::GroupJournal(folder, QDateTime::currentDateTime(), subjects, p, 20261224);
    std::printf("journal: %d subjects x 18 steps x %d trials, %lld bytes\n", subjects, trials,
                QFileInfo(journal).size());
    const QString output = folder + QStringLiteral("/report.pdf");

    std::vector<double> whole, open, build, pooled, write;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        if (RunReport({journal}, output) != 0)
            return 1;
        whole.push_back(msSince(start));

        Clock::time_point t = Clock::now();
        const OpenedJournals opened = OpenJournals({journal});
        open.push_back(msSince(t));
        t = Clock::now();
        const ShownResultsPtr shown = ShownFromJournals(opened);
        const ReportContent content = ReportFromShown(*shown);
        build.push_back(msSince(t));
        // The group's curve alone, as the conclusion fits it (one thread).
        t = Clock::now();
        if (const std::optional<SeriesData> counts = PooledCounts(*shown)) {
            const FitSeedKey key = GroupSeedKey(*shown);
            FitSeries(counts->counts, counts->guessRate, FitSeed(key.runId, key.number));
        }
        pooled.push_back(msSince(t));
        t = Clock::now();
        if (WriteReport(content, output))
            return 1;
        write.push_back(msSince(t));
    }
    std::printf("report: %lld bytes, %d runs\n", QFileInfo(output).size(), runs);
    print("--report, whole", whole);
    print("  journal read", open);
    print("  content built", build);
    print("    of it group curve", pooled);
    print("  PDF written", write);
    return 0;
}
