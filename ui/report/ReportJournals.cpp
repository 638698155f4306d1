/*
 * Gathers from opened journals what a report needs besides the results, then builds the report
 * from both. RunOfJournals fills the run's description and the list of counted trials;
 * ReportFromJournals passes these to BuildReportContent and then lets AddFits complete the
 * content. Both read opened.results without a check, so the caller must have tested it.
 */
#include "report/ReportJournals.h"

#include <QFileInfo>

ReportRun RunOfJournals(const OpenedJournals& opened, std::vector<TrialRecord>& trials) {
    const JournalResults& results = *opened.results;
    ReportRun run;
    QStringList runIds;
    for (const Journal& j : opened.journals) {
        // Keeps the earliest valid start: 10:05, 09:50 and an invalid one give 09:50.
        if (!run.started.isValid() || (j.started().isValid() && j.started() < run.started))
            run.started = j.started();
        if (!j.runId().isEmpty() && !runIds.contains(j.runId()))
            runIds << j.runId();
    }
    run.runId = runIds.join(QStringLiteral(", "));
    for (const QString& file : results.files)
        run.journalFiles << QFileInfo(file).fileName();
    run.notes = results.notes;
    if (results.secondSeriesIncomplete && !run.notes.contains(SecondSeriesIncompleteText()))
        run.notes << SecondSeriesIncompleteText();

    // Each series' parameters as its line holds them: both series of an
    // individual experiment, the group's (merged, the first journal's).
    if (!opened.journals.empty()) {
        const Journal& first = opened.journals.front();
        // An individual experiment shows at least one series, even when SubjectNo is 0; the loop
        // also stops at the series the journal holds.
        const std::size_t shown =
            results.params().groupForm() ? 1 : std::size_t(std::max(results.state.SubjectNo, 1));
        for (std::size_t i = 0; i < first.series.size() && i < shown; ++i) {
            run.series << first.series[i].record.params;
            bool ok = false;
            // A text that is not a number counts as 0, no rate reported, and is still appended so
            // that refreshHz stays in step with series.
            const double hz = first.series[i].run.refreshHz.toDouble(&ok);
            run.refreshHz << (ok ? hz : 0.0);
        }
    }

    // The counted trials, numbered as the table numbers their subjects.
    trials.clear();
    for (std::size_t k = 0; k < opened.subjects.size(); ++k) {
        const SubjectTrials& s = opened.subjects[k];
        const Journal& j = opened.journals[std::size_t(s.journal)];
        // Bounded by the journal too: first 40 and count 20 in a journal of 50 trials take 40 to
        // 49.
        for (std::size_t t = s.first; t < s.first + s.count && t < j.trials.size(); ++t) {
            TrialRecord record = j.trials[t].record;
            record.subject = int(k) + 1;
            trials.push_back(record);
        }
    }
    return run;
}

ReportContent ReportFromJournals(const OpenedJournals& opened) {
    std::vector<TrialRecord> trials;
    const ReportRun run = RunOfJournals(opened, trials);
    ReportContent content = BuildReportContent(opened.results->state, run, trials);
    AddFits(content, opened.results->state, run.series, SeedKeysOfJournals(opened));
    return content;
}
