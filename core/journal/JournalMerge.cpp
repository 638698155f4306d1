/*
 * Turns one or more journal files into a single set of results, and writes such a set back as a
 * journal. One file is replayed as it is; several are sorted, stripped of copies of the same run,
 * checked for matching parameters and counted together. Subjects refer to their journal by index
 * and to their trials by a range in it, so the journals and subjects of an opened set have to stay
 * together. The writer and the key and parameter queries below all work from that set.
 */
#include "journal/JournalMerge.h"

#include "journal/AtomicFile.h"
#include "params/ParameterRules.h"
#include "results/Csv.h"

#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>

namespace {

// Needs at least one series; MergeJournals turns away journals without any before calling this.
const ExperimentParameters& paramsOf(const Journal& j) {
    return j.series.front().record.params;
}

// The differences that do not change the table, as the notes name them.
QStringList allowedDifferences(const ExperimentParameters& a, const ExperimentParameters& b) {
    QStringList what;
    if (a.backgroundColour != b.backgroundColour || a.windowColour != b.windowColour ||
        a.symbolColour != b.symbolColour)
        what << ColoursDifferenceText();
    if (a.symbolSet != b.symbolSet)
        what << SymbolSetDifferenceText();
    if (a.layout != b.layout)
        what << LayoutDifferenceText();
    if (a.symbolSize != b.symbolSize)
        what << SymbolSizeDifferenceText();
    // The symbol count is compared only when both layouts are a row or a column; for other pairs a
    // difference goes unlisted.
    if (a.rowOrColumn() && b.rowOrColumn() && a.symbolCount != b.symbolCount)
        what << SymbolCountDifferenceText();
    if (a.windows != b.windows)
        what << WindowsDifferenceText();
    if (a.confidenceText != b.confidenceText)
        what << ConfidenceDifferenceText();
    return what;
}

OpenedJournals refused(const QString& message) {
    OpenedJournals out;
    out.error = message;
    return out;
}

// A journal written anew is a run of its own: merged again with the files it
// was made of, it is not taken for one of them.
template <typename Record> void newRun(Record& r) {
    // Records without a runId member compile to an empty function here.
    if constexpr (requires { r.runId; })
        r.runId = QUuid::createUuid();
}

} // namespace

OpenedJournals MergeJournals(std::vector<Journal> journals) {
    if (journals.empty())
        return refused(NoFilesText());
    for (const Journal& j : journals) {
        if (j.series.empty())
            return refused(JournalError{JournalProblem::NoSeries, j.seriesPath, 0, {"1"}}.text());
        if (j.form() != ExperimentForm::Group)
            return refused(MergeNeedsGroupText(j.path));
    }
    // Start time, then file name, makes the outcome independent of the order in which files were
    // named. The order matters twice: the earliest counted journal supplies the reference
    // parameters, and subjects are numbered in this sequence.
    std::stable_sort(journals.begin(), journals.end(), [](const Journal& a, const Journal& b) {
        if (a.started() != b.started())
            return a.started() < b.started();
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });

    // The subjects of each journal, checked as a replay checks them.
    std::vector<CompleteSubjects> complete;
    // Runs parallel to `journals`, index for index, so it is filled after the sort and neither may
    // be reordered from here on.
    for (const Journal& j : journals) {
        complete.push_back(SubjectsOf(j));
        if (complete.back().error)
            return refused(complete.back().error->text());
    }

    // One run in several files: the copy that holds the most of it counts.
    QStringList notes;
    std::vector<bool> counted(journals.size(), true);
    QHash<QString, std::vector<std::size_t>> runs;
    QStringList runOrder;
    for (std::size_t i = 0; i < journals.size(); ++i) {
        const QString id = journals[i].runId();
        // Without a run id a copy cannot be recognised, so such a journal counts on its own.
        if (id.isEmpty())
            continue;
        if (!runs.contains(id))
            runOrder << id;
        runs[id].push_back(i);
    }
    for (const QString& id : runOrder) {
        const std::vector<std::size_t>& files = runs[id];
        if (files.size() < 2)
            continue;
        // More complete subjects win, then more trials; on a full tie the earlier file stays.
        // Copies with 3 and 5 subjects keep the second; 5 subjects each, with 200 and 210 trials,
        // keep the one with 210.
        std::size_t kept = files.front();
        for (const std::size_t i : files)
            if (complete[i].subjects.size() > complete[kept].subjects.size() ||
                (complete[i].subjects.size() == complete[kept].subjects.size() &&
                 journals[i].trials.size() > journals[kept].trials.size()))
                kept = i;
        QStringList names;
        for (const std::size_t i : files) {
            names << journals[i].path;
            counted[i] = i == kept;
        }
        notes << SameRunText(names, journals[kept].path);
    }

    // What the table depends on must agree; the rest is listed.
    const Journal* first = nullptr;
    // Comparing with the first counted journal is enough for the steps and trials per step: what
    // equals the first is equal among the rest.
    for (std::size_t i = 0; i < journals.size(); ++i) {
        if (!counted[i])
            continue;
        const Journal& j = journals[i];
        if (!first) {
            first = &j;
            continue;
        }
        const ExperimentParameters& a = paramsOf(*first);
        const ExperimentParameters& b = paramsOf(j);
        // The comparison is made on steps while the message shows milliseconds, so two different
        // millisecond settings that give the same steps still merge.
        if (MinStep(a) != MinStep(b) || MaxStep(a) != MaxStep(b))
            return refused(MergeRefusedText(first->path, j.path,
                                            StepsDifferenceText(a.minExposureMs, a.maxExposureMs,
                                                                b.minExposureMs, b.maxExposureMs)));
        if (a.trialsPerStep != b.trialsPerStep)
            return refused(MergeRefusedText(
                first->path, j.path, TrialsDifferenceText(a.trialsPerStep, b.trialsPerStep)));
        const QStringList what = allowedDifferences(a, b);
        if (!what.isEmpty())
            notes << MergeDifferencesText(first->path, j.path, what.join(QStringLiteral(", ")));
    }

    OpenedJournals out;
    std::vector<Journal> kept;
    std::vector<SubjectTrials> subjects;
    QStringList files;
    QStringList fileNotes;
    for (std::size_t i = 0; i < journals.size(); ++i) {
        if (!counted[i])
            continue;
        for (SubjectTrials s : complete[i].subjects) {
            // The index points into `kept`, not `journals`: of three files with the second
            // dropped, the third has i = 2 but journal 1. It is taken before the push_back below,
            // when the size equals the coming index.
            s.journal = int(kept.size());
            subjects.push_back(s);
        }
        files << journals[i].path;
        fileNotes << journals[i].notes;
        if (complete[i].incompleteSubject)
            fileNotes << SubjectLeftOutText(journals[i].path, complete[i].incompleteSubject);
        // Moves the journal out, so its path and notes are read first; `first` must not be used
        // after this loop.
        kept.push_back(std::move(journals[i]));
    }
    // Tested after copies are dropped, so a run given twice does not use up the limit twice.
    if (subjects.size() > std::size_t(kMaxSubjects))
        return refused(TooManySubjectsText(int(subjects.size())));
    if (subjects.empty())
        return refused(
            JournalError{JournalProblem::NoCompleteSubject, kept.front().path, 0, {}}.text());

    JournalResults results;
    // Counted with the earliest journal's parameters, before `kept` and `subjects` are moved into
    // the result.
    results.state = CountSubjects(kept, subjects, paramsOf(kept.front()));
    results.files = files;
    results.notes = fileNotes + notes;
    out.results = std::move(results);
    out.journals = std::move(kept);
    out.subjects = std::move(subjects);
    return out;
}

// Any unreadable file refuses the whole request; no partial set is returned.
OpenedJournals OpenJournals(const QStringList& paths) {
    std::vector<Journal> journals;
    QStringList seen; // one file named twice is read once
    for (const QString& path : paths) {
        const JournalPaths files = JournalPathsOf(path);
        const QString canonical = QFileInfo(files.trials).canonicalFilePath();
        // The canonical path is empty for a file that does not exist; such a path is never skipped
        // as a duplicate and goes on to ReadJournal.
        if (!canonical.isEmpty() && seen.contains(canonical))
            continue;
        seen << canonical;
        JournalReading reading = ReadJournal(path);
        if (!reading.journal)
            return refused(reading.error->text());
        journals.push_back(std::move(*reading.journal));
    }
    // No paths at all also lands in the merge, which refuses an empty list. One file named twice
    // leaves one journal and takes the replay below, where the group form is not demanded here.
    if (journals.size() != 1)
        return MergeJournals(std::move(journals));

    ReplayReading replay = ReplayJournal(journals.front());
    if (!replay.results)
        return refused(replay.error->text());
    OpenedJournals out;
    out.results = std::move(replay.results);
    out.subjects = SubjectsOf(journals.front()).subjects;
    out.journals = std::move(journals);
    return out;
}

std::optional<QString> WriteMergedJournal(const OpenedJournals& opened, const QString& path) {
    if (!opened.results || opened.journals.empty())
        return NoFilesText();
    QStringList header = TrialRecordHeader();
    header << QStringLiteral("source");
    QByteArray trials = CsvLine(header);
    for (std::size_t k = 0; k < opened.subjects.size(); ++k) {
        const SubjectTrials& s = opened.subjects[k];
        const Journal& j = opened.journals[std::size_t(s.journal)];
        const QString source = QFileInfo(j.path).fileName();
        for (std::size_t i = s.first; i < s.first + s.count; ++i) {
            TrialRecord r = j.trials[i].record;
            // Subjects are renumbered across the whole set: after a journal with 3 subjects,
            // subject 1 of the next is written as 4. The source column keeps the file each came
            // from.
            r.subject = std::int32_t(k + 1);
            QStringList cells = TrialRecordCells(r);
            cells << source;
            trials += CsvLine(cells);
        }
    }
    QByteArray seriesText = CsvLine(SeriesRecordHeader());
    const Journal& first = opened.journals.front();
    if (opened.results->params().groupForm()) {
        // One group, one series: the parameters the results were counted with.
        SeriesRecord series = first.series.front().record;
        // The front journal's record serves as a template, with the counted parameters put in.
        series.params = opened.results->params();
        newRun(series);
        seriesText += CsvLine(SeriesRecordCells(series));
    } else {
        // Series numbered above SubjectNo are left out: with SubjectNo 1, a second series in the
        // journal is not written.
        for (const JournalSeries& series : first.series)
            if (series.record.series <= opened.results->state.SubjectNo)
                seriesText += CsvLine(SeriesRecordCells(series.record));
        // The same journal again, the same run.
    }
    const JournalPaths paths = JournalPathsOf(path);
    // The series file goes first and a failure stops here, so new trials are not put in place
    // without their parameters.
    if (auto error = WriteFileAtomically(paths.series, seriesText, 0600))
        return error;
    return WriteFileAtomically(paths.trials, trials, 0600);
}

QList<FitSeedKey> SeedKeysOfJournals(const OpenedJournals& opened) {
    QList<FitSeedKey> keys;
    for (const SubjectTrials& s : opened.subjects) {
        const Journal& j = opened.journals[std::size_t(s.journal)];
        // The key uses s.subject, not the place in the merged list. Where there is no run id the
        // file name stands in, so renaming that file changes its keys.
        keys << FitSeedKey{j.runId().isEmpty() ? QFileInfo(j.path).fileName() : j.runId(),
                           s.subject};
    }
    return keys;
}

QString RunIdOf(const OpenedJournals& opened) {
    // Several journals have no single run id, hence the empty string.
    return opened.journals.size() == 1 ? opened.journals.front().runId() : QString();
}

QList<ExperimentParameters> SeriesParametersOf(const OpenedJournals& opened) {
    QList<ExperimentParameters> series;
    // Empty for a merged set; for one journal the same SubjectNo limit applies as when it is
    // written.
    if (opened.journals.size() != 1 || !opened.results)
        return series;
    for (const JournalSeries& one : opened.journals.front().series)
        if (one.record.series <= opened.results->state.SubjectNo)
            series << one.record.params;
    return series;
}
