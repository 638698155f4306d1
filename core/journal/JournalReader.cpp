// A journal read back from its two files: the trial file and the series file
// beside it, each read as a table of rows, a failure caught as the error.

#include "journal/JournalReader.h"

#include "journal/JournalSeriesRows.h"
#include "journal/JournalTable.h"
#include "journal/JournalTrialRows.h"

#include <QFileInfo>
#include <QUuid>

using namespace journal;

namespace {

const QString kSeriesSuffix = QStringLiteral("_series.csv");
const QString kCsvSuffix = QStringLiteral(".csv");

Journal read(const JournalPaths& paths) {
    Journal j;
    j.path = paths.trials;
    j.seriesPath = paths.series;

    // About 100 bytes a line: room for the trials without growing.
    j.trials.reserve(std::size_t(QFileInfo(paths.trials).size() / 90 + 1));
    const int tornTrial = ReadTable(paths.trials, TrialColumns(),
                                    [&](const Cells& c) { j.trials.push_back(ReadTrialRow(c)); });
    if (tornTrial)
        j.notes << TornLineLeftOutText(paths.trials, tornTrial);

    const int tornSeries = ReadTable(paths.series, SeriesColumns(),
                                     [&](const Cells& c) { j.series.push_back(ReadSeriesRow(c)); });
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
