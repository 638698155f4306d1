// libFuzzer's target for the journal reader: each input is written as a
// journal's two files (see JournalFuzzInput.h) and opened as the window
// opens it: read, replayed, and merged with a copy of itself under another
// name. The CSV reader alone reads the bytes too. A crash, a sanitizer's
// report or an input read for longer than -timeout is a fault.
#include "JournalFuzzInput.h"

#include "journal/CsvReader.h"
#include "journal/JournalMerge.h"
#include "journal/JournalReader.h"
#include "journal/JournalReplay.h"
#include "shown/ShownResults.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_folder;

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "journal_fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray defaultSeries() {
    // A group of all steps, 5 trials each, as the program writes it.
    return "series,form,started,symbol_size,min_exposure_ms,max_exposure_ms,trials_per_step,"
           "symbol_set,layout,symbol_count,confidence,background_colour,window_colour,"
           "symbol_colour,windows\r\n"
           "1,group,2026-12-23T09:00:00.000+03:00,3,55,990,5,Цифры,Матрица,1,0.9545,#FFFFFF,"
           "#000000,#FFFFFF,3\r\n";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("JOURNAL_FUZZ_DIR");
    g_folder = QStringLiteral("%1/journal_fuzz-%2")
                   .arg(base ? QString::fromLocal8Bit(base) : QStringLiteral("/dev/shm"))
                   .arg(::getpid());
    QDir().mkpath(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray series = defaultSeries();
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const fuzz::JournalFiles files = fuzz::SplitInput(input, series);

    const CsvTable table = ReadCsv(files.trials);
    if (table.status == CsvTable::Status::Ok)
        for (const CsvRow& row : table.rows)
            if (row.line < 1)
                std::abort();

    const QString a = g_folder + QStringLiteral("/a.csv");
    const QString b = g_folder + QStringLiteral("/b.csv");
    put(a, files.trials);
    put(g_folder + QStringLiteral("/a_series.csv"), files.series);
    const JournalReading reading = ReadJournal(a);
    // Exactly one of a journal and an error, and an error says where.
    if (bool(reading.journal) == bool(reading.error) || (reading.error && reading.error->line < 0))
        std::abort();
    if (!reading.journal) {
        (void)reading.error->text();
        return 0;
    }
    const ReplayReading replay = ReplayJournal(*reading.journal);
    if (bool(replay.results) == bool(replay.error))
        std::abort();

    put(b, files.trials);
    put(g_folder + QStringLiteral("/b_series.csv"), files.series);
    const OpenedJournals one = OpenJournals({a});
    const OpenedJournals merged = OpenJournals({a, b});
    if (bool(one.results) != bool(replay.results) || (!merged.results && merged.error.isEmpty()))
        std::abort();

    // What is on show, saved as one journal and opened again with the
    // journals it was made of: every subject counted once.
    for (const OpenedJournals* opened : {&one, &merged}) {
        const ShownResultsPtr shown = ShownFromJournals(*opened);
        if (!shown)
            continue;
        if (int(shown->rows.size()) != shown->state.SubjectNo)
            std::abort();
        const QString m = g_folder + QStringLiteral("/m.csv");
        if (WriteMergedJournal(*shown, m))
            continue;
        const OpenedJournals again = OpenJournals({m, a, b});
        if (!again.results && again.error.isEmpty())
            std::abort();
        // Its subjects are all among those of the two journals merged.
        if (again.results && merged.results &&
            again.results->state.SubjectNo > merged.results->state.SubjectNo)
            std::abort();
        if (const ShownResultsPtr back = ShownFromJournals(again))
            (void)back->trials();
    }
    return 0;
}
