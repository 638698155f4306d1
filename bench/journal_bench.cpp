// How long a trial's line takes from the confirmed answer until it is on the
// disk: the record taken from the state, written as CSV, write() and
// fdatasync(), as the answer's handler does it, in a folder on the disk the
// journal would use. Not a test; run it by hand:
//
//   journal_bench [--lines N] [--folder DIR]
//
// The folder defaults to a new one in the user's data folder (where the
// journals go), removed afterwards.
#include "Statistics.h"

#include "params/ParameterRules.h"
#include "platform/DotFormat.h"
#include "results/TrialJournal.h"
#include "state/ExperimentState.h"
#include "trial/TrialRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using bench::Quantile;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int lines = 2000;
    QString folder;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--lines"))
            lines = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--folder"))
            folder = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QString parent = folder.isEmpty() ? JournalFolder() : folder;
    if (const auto error = MakePrivateFolder(parent)) {
        std::fprintf(stderr, "journal_bench: %s\n", qPrintable(*error));
        return 1;
    }
    QTemporaryDir dir(parent + QStringLiteral("/journal_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "journal_bench: no folder in %s\n", qPrintable(parent));
        return 1;
    }

    bool failed = false;
    TrialJournal journal([&failed](const QString& line) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
        failed = true;
    });
    journal.setFolder(dir.path());
    ExperimentState s;
    s.Params.form = ExperimentForm::Group;
    s.Params.symbolSet = SymbolSetKind::AllSymbols;
    journal.NewExperiment();
    journal.SeriesStarts(s.Params);
    journal.TrialStarts(QDateTime::currentDateTime());
    DotPrint(stdout, "journal_bench: %d lines to %s\n", lines, qPrintable(journal.trialPath()));

    std::vector<double> us;
    us.reserve(std::size_t(lines));
    for (int i = 0; i < lines; ++i) {
        // A trial as a group experiment leaves it: a stimulus of the widest set
        // that needs quoting and its formula guard, a measured exposure.
        s.SubjectNo = i / 90;
        s.ExposureStep = std::int16_t(1 + (i / 5) % 18);
        s.TrialNo = std::int16_t(i % 5);
        s.WindowNo = 1;
        s.Stimulus = "=\",;a+-@b";
        s.Exposures.assign(1, {s.ExposureStep, 0, ExposureMsOf(s.ExposureStep) + 0.123});
        const auto confirmed = std::chrono::steady_clock::now();
        journal.TrialAnswered(
            RecordTrial(s, QStringLiteral("=\",;A+-@B"), false, QDateTime::currentDateTime()));
        const auto onDisk = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(onDisk - confirmed).count());
        if (failed)
            return 1;
    }
    DotPrint(stdout,
             "line from the confirmed answer to the disk, ms: median %.3f, p95 %.3f, p99 %.3f, "
             "worst %.3f\n",
             bench::Median(us) / 1e3, Quantile(us, 0.95) / 1e3, Quantile(us, 0.99) / 1e3,
             bench::Worst(us) / 1e3);
    const bool met = Quantile(us, 0.99) < 5000;
    DotPrint(stdout, "target: p99 under 5 ms -> %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
