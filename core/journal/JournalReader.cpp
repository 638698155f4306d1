// A journal read back from its two files: the trial file and the series file
// beside it, each read as a table of rows, a failure caught as the error.

#include "journal/JournalReader.h"

#include "journal/JournalReplay.h"
#include "journal/JournalSeriesRows.h"
#include "journal/JournalTable.h"
#include "journal/JournalTrialRows.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>

using namespace journal;

namespace {

const QString kSeriesSuffix = QStringLiteral("_series.csv");
const QString kCsvSuffix = QStringLiteral(".csv");

// The trials are checked in order as they are read, by the replay's own
// rule, on what is read so far: at each doubling of the count, at a fault and
// at the end. A file is refused at its first bad line, found after reading
// no more than twice as far.
void checkOrder(const Journal& j) {
    if (const CompleteSubjects subjects = SubjectsOf(j); subjects.error)
        throw Failure{*subjects.error};
}

Journal read(const JournalPaths& paths) {
    Journal j;
    j.path = paths.trials;
    j.seriesPath = paths.series;

    // The trial file first, for its header; the series then, by which the
    // trials are checked.
    TableReader trials(paths.trials, TrialColumns());
    const int tornSeries = ReadTable(paths.series, SeriesColumns(),
                                     [&](const Cells& c) { j.series.push_back(ReadSeriesRow(c)); });

    // About 100 bytes a line: room for the trials of a journal of any usual
    // size without growing.
    j.trials.reserve(std::min<std::size_t>(std::size_t(QFileInfo(paths.trials).size() / 90 + 1),
                                           std::size_t(1) << 16));
    try {
        std::size_t nextCheck = 1024;
        while (trials.next()) {
            j.trials.push_back(ReadTrialRow(trials.cells()));
            if (j.trials.size() == nextCheck) {
                checkOrder(j);
                nextCheck *= 2;
            }
        }
    } catch (const Failure&) {
        // A trial out of place above the bad line comes first.
        checkOrder(j);
        throw;
    }
    checkOrder(j);

    if (trials.tornLine())
        j.notes << TornLineLeftOutText(paths.trials, trials.tornLine());
    if (tornSeries)
        j.notes << TornLineLeftOutText(paths.series, tornSeries);
    return j;
}

} // namespace

QDateTime Journal::started() const {
    return series.empty() ? QDateTime() : series.front().record.started;
}

QString Journal::runId() const {
    if (series.empty())
        return {};
    // The nil UUID is no run's.
    const QString id = series.front().run.runId;
    return QUuid::fromString(id).isNull() ? QString() : id;
}

ExperimentForm Journal::form() const {
    return series.empty() ? ExperimentForm::Individual : series.front().record.params.form;
}

JournalPaths JournalPathsOf(const QString& path) {
    if (path.endsWith(kSeriesSuffix))
        return {path.chopped(kSeriesSuffix.size()) + kCsvSuffix, path};
    const QString stem = path.endsWith(kCsvSuffix) ? path.chopped(kCsvSuffix.size()) : path;
    return {path, stem + kSeriesSuffix};
}

JournalReading ReadJournal(const QString& path) {
    try {
        return {read(JournalPathsOf(path)), std::nullopt};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.error};
    }
}

QStringList RequiredTrialColumns() {
    return TrialColumns();
}

QStringList RequiredSeriesColumns() {
    return SeriesColumns();
}
