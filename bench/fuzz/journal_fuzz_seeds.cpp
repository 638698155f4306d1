// The fuzzer's seed corpus: journals written by the program's own trial
// journal (a group, an individual experiment of two series, one cut short),
// each as one input (JournalFuzzInput.h), into the folder given.
//
//   journal_fuzz_seeds CORPUS_DIR
#include "JournalFuzzInput.h"
#include "JournalRuns.h"
#include "journal/JournalReader.h"
#include "shown/ShownResults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void seed(const QString& corpus, const QString& name, const QString& trialPath) {
    QFile out(corpus + QLatin1Char('/') + name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(fuzz::JoinInput(bytesOf(trialPath), bytesOf(JournalPathsOf(trialPath).series)));
    // The trial file alone, read beside the fuzzer's own series file.
    QFile alone(corpus + QLatin1Char('/') + name + QStringLiteral("_trials"));
    if (alone.open(QIODevice::WriteOnly | QIODevice::Truncate))
        alone.write(bytesOf(trialPath));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: journal_fuzz_seeds CORPUS_DIR\n");
        return 2;
    }
    using namespace TestSupport;
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(corpus);
    QTemporaryDir dir;
    const QDateTime start(QDate(2026, 12, 23), QTime(9, 0), QTimeZone(3 * 3600));

    seed(corpus, QStringLiteral("group_all_steps"),
         GroupJournal(dir.path() + QStringLiteral("/g"), start, 2,
                      JournalParams(ExperimentForm::Group, "55", "990", "5")));
    seed(corpus, QStringLiteral("group_three_steps"),
         GroupJournal(dir.path() + QStringLiteral("/s"), start, 3,
                      JournalParams(ExperimentForm::Group, "110", "220", "2"), 5));

    JournalRun individual(dir.path() + QStringLiteral("/i"), start, 3);
    const ExperimentParameters p = JournalParams(ExperimentForm::Individual, "55", "165", "3");
    individual.series(p);
    individual.subject(0.5);
    individual.series(p);
    individual.subject(0.7);
    seed(corpus, QStringLiteral("individual_two_series"), individual.trialPath());

    JournalRun cut(dir.path() + QStringLiteral("/c"), start, 4);
    cut.series(JournalParams(ExperimentForm::Group, "55", "220", "2"));
    cut.subject(0.5);
    cut.nextSubject();
    cut.partOfSubject(3, 0.5);
    seed(corpus, QStringLiteral("group_cut_short"), cut.trialPath());

    // A merged journal, with the columns that say where each trial was recorded.
    const QString x = GroupJournal(dir.path() + QStringLiteral("/x"), start, 2,
                                   JournalParams(ExperimentForm::Group, "55", "165", "2"), 7);
    const QString y = GroupJournal(dir.path() + QStringLiteral("/y"), start.addSecs(60), 1,
                                   JournalParams(ExperimentForm::Group, "55", "165", "2"), 8);
    const QString merged = dir.path() + QStringLiteral("/merged.csv");
    if (const ShownResultsPtr shown = ShownFromJournals(OpenJournals({x, y}));
        shown && !WriteMergedJournal(*shown, merged))
        seed(corpus, QStringLiteral("group_merged"), merged);
    return 0;
}
