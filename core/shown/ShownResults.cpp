#include "shown/ShownResults.h"

#include "journal/AtomicFile.h"
#include "results/Csv.h"
#include "shown/AdaptiveRows.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

// Each series' parameters and refresh rate as the report lists them: the
// two series of an individual experiment, or a group's one.
void listSeries(ShownResults& shown) {
    for (const ShownRow& row : shown.rows) {
        shown.series << row.params();
        shown.refreshHz << row.series.refresh.hertz();
        if (shown.group())
            break;
    }
    if (shown.series.isEmpty()) {
        shown.series << shown.state.Params;
        shown.refreshHz << 0.0;
    }
}

} // namespace

QString MethodsLine(const ShownResults& shown) {
    QList<ShownMethod> methods;
    QList<QStringList> numbers;
    for (const ShownRow& row : shown.rows) {
        qsizetype at = methods.indexOf(row.method());
        if (at < 0) {
            at = methods.size();
            methods << row.method();
            numbers << QStringList();
        }
        numbers[at] << QString::number(row.number);
    }
    if (methods.size() <= 1) {
        const ShownMethod method = methods.isEmpty() ? shown.method : methods.front();
        return method == ShownMethod::Ascending ? QString() : MethodLine(method);
    }
    QStringList parts;
    for (qsizetype i = 0; i < methods.size(); ++i)
        parts << QStringLiteral("%1 (%2)").arg(MethodName(methods[i]),
                                               numbers[i].join(QStringLiteral(", ")));
    return MethodLine(parts.join(QStringLiteral(", ")));
}

std::optional<std::pair<int, int>> ComparedRows(const ShownResults& shown,
                                                std::pair<std::uint8_t, std::uint8_t> pair) {
    const int rows = int(shown.rows.size());
    if (rows == 2)
        return std::pair{1, 2};
    const auto isRow = [rows](int n) { return n >= 1 && n <= rows; };
    if (shown.group() && isRow(pair.first) && isRow(pair.second) && pair.first != pair.second)
        return std::pair{int(pair.first), int(pair.second)};
    return std::nullopt;
}

std::uint64_t ComparedSeed(const ShownResults& shown, int first, int second) {
    return ComparisonSeed(shown.rows[std::size_t(first - 1)].seed.runId, first, second);
}

QList<FitSeedKey> ShownResults::seeds() const {
    QList<FitSeedKey> keys;
    for (const ShownRow& row : rows)
        keys << row.seed;
    return keys;
}

std::vector<TrialRecord> ShownResults::trials() const {
    std::vector<TrialRecord> all;
    for (const ShownRow& row : rows)
        for (TrialRecord t : row.trials) {
            t.subject = row.number;
            all.push_back(std::move(t));
        }
    return all;
}

ShownResultsPtr ShownFromJournals(const OpenedJournals& opened) {
    if (!opened.results)
        return {};
    auto shown = std::make_shared<ShownResults>();
    const JournalResults& results = *opened.results;
    shown->state = results.state;
    shown->files = results.files;
    shown->notes = results.notes;
    shown->secondSeriesIncomplete = results.secondSeriesIncomplete;
    shown->merged = opened.journals.size() > 1;
    for (const Journal& j : opened.journals)
        if (!shown->started.isValid() || (j.started().isValid() && j.started() < shown->started))
            shown->started = j.started();

    QStringList runs;
    for (std::size_t k = 0; k < opened.subjects.size() && k < opened.sources.size(); ++k) {
        const SubjectTrials& s = opened.subjects[k];
        const SubjectSource& source = opened.sources[k];
        const Journal& j = opened.journals[std::size_t(s.journal)];
        ShownRow row;
        row.number = int(k) + 1;
        row.series = source.series;
        row.guessRate = GuessRate(row.params());
        row.seed = {source.runId, source.number};
        row.sourceFile = source.file;
        for (std::size_t t = s.first; t < s.first + s.count && t < j.trials.size(); ++t)
            row.trials.push_back(j.trials[t].record);
        row.counts = CountsFromTrials(row.trials, s.subject);
        row.posterior = AdaptivePosterior(row.params(), row.trials);
        if (!runs.contains(source.runId))
            runs << source.runId;
        shown->rows.push_back(std::move(row));
    }
    shown->runId = shown->merged ? MergedRunId(runs) : opened.journals.front().runId();
    listSeries(*shown);
    if (!shown->rows.empty())
        shown->method = shown->rows.front().method();
    return shown;
}

ShownResultsPtr ShownFromExperiment(const ExperimentState& state, const ExperimentRun& run,
                                    const QStringList& notes) {
    auto shown = std::make_shared<ShownResults>();
    shown->state = state;
    shown->started = run.started;
    shown->runId = run.runId;
    shown->notes = notes;
    const int rows = std::clamp(int(state.subjectRow()), 0, kMaxSubjects);
    for (int r = 0; r < rows; ++r) {
        ShownRow row;
        row.number = r + 1;
        const std::size_t series = state.Params.groupForm() ? 0 : std::size_t(r);
        if (series < run.series.size()) {
            row.series = run.series[series];
        } else {
            row.series.series = int(series) + 1;
            row.series.params = state.Params;
        }
        row.guessRate = GuessRate(row.params());
        row.seed = {run.runId, row.number};
        for (const TrialRecord& t : run.trials)
            if (t.subject == row.number)
                row.trials.push_back(t);
        // The matrix holds only shares; steps of unequal trials are counted
        // from the trials, as a journal opened again counts them.
        row.counts = row.method() == ExposureMethod::Adaptive
                         ? CountsFromTrials(row.trials, row.number)
                         : CountsFromRow(state.ResultMatrix, r, row.params());
        row.posterior = AdaptivePosterior(row.params(), row.trials);
        shown->rows.push_back(std::move(row));
    }
    listSeries(*shown);
    if (!shown->rows.empty())
        shown->method = shown->rows.front().method();
    return shown;
}

std::optional<QString> WriteMergedJournal(const ShownResults& shown, const QString& path) {
    if (shown.rows.empty())
        return NoFilesText();
    const bool group = shown.group();
    QStringList runs;
    for (const ShownRow& row : shown.rows)
        if (!runs.contains(row.seed.runId))
            runs << row.seed.runId;
    const QUuid mergedRun = QUuid::fromString(MergedRunId(runs));

    QByteArray trials = CsvLine(TrialRecordHeader() + MergedTrialColumns());
    for (const ShownRow& row : shown.rows) {
        for (TrialRecord r : row.trials) {
            r.subject = row.number;
            trials += CsvLine(TrialRecordCells(r) + QStringList{row.sourceFile, row.seed.runId,
                                                                QString::number(row.seed.number)});
        }
    }
    // The merged file's own columns keep the places they had: the series
    // file's columns added since (from adaptive_trials on) come after them.
    const int before = int(SeriesRecordHeader().indexOf(QStringLiteral("adaptive_trials")));
    const auto mergedLine = [before](const QStringList& cells, const QStringList& merged) {
        return CsvLine(cells.mid(0, before) + merged + cells.mid(before));
    };
    // One line for each run the rows came from (a group), or each series.
    QByteArray series = mergedLine(SeriesRecordHeader(), MergedSeriesColumns());
    QStringList written;
    for (const ShownRow& row : shown.rows) {
        if (group && written.contains(row.seed.runId))
            continue;
        written << row.seed.runId;
        SeriesRecord record = row.series;
        record.series = group ? int(written.size()) : row.number;
        record.params.form = shown.state.Params.form;
        // A group written anew is a run of its own, the same for the same
        // runs; an individual experiment written again stays its run.
        if (group)
            record.runId = mergedRun;
        series += mergedLine(SeriesRecordCells(record), {row.sourceFile, row.seed.runId});
    }
    const JournalPaths paths = JournalPathsOf(path);
    if (auto error = WriteFileAtomically(paths.series, series, 0600))
        return error;
    return WriteFileAtomically(paths.trials, trials, 0600);
}
