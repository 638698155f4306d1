#include "journal/JournalMerge.h"

#include "fit/FitInputs.h"
#include "params/ExposureMethod.h"
#include "params/ParameterRules.h"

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
    if (a.rowOrColumn() && b.rowOrColumn() && a.symbolCount != b.symbolCount)
        what << SymbolCountDifferenceText();
    if (a.windows != b.windows)
        what << WindowsDifferenceText();
    if (a.confidenceText != b.confidenceText)
        what << ConfidenceDifferenceText();
    if (a.method != b.method)
        what << MethodDifferenceText();
    return what;
}

// Where a journal's run stands when it has no id: its file.
QString runOf(const Journal& j) {
    return j.runId().isEmpty() ? QFileInfo(j.path).fileName() : j.runId();
}

// A merged journal's trials and series say where they were recorded; any
// other journal's subjects were recorded in it.
SubjectSource sourceOf(const Journal& j, const SubjectTrials& s) {
    const JournalSeries* own = SeriesOfSubject(j, s.subject, j.trials[s.first]);
    SubjectSource out{runOf(j), s.subject, QFileInfo(j.path).fileName(), {}};
    const JournalSource& from = j.trials[s.first].source;
    if (!from.runId.isEmpty() && from.subject > 0) {
        out.runId = from.runId;
        out.number = from.subject;
    }
    if (!from.file.isEmpty())
        out.file = from.file;
    if (own)
        out.series = own->record;
    return out;
}

bool adaptive(const ExperimentParameters& p) {
    return p.method == ExposureMethod::Adaptive;
}

OpenedJournals refused(const QString& message) {
    OpenedJournals out;
    out.error = message;
    return out;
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
    std::stable_sort(journals.begin(), journals.end(), [](const Journal& a, const Journal& b) {
        if (a.started() != b.started())
            return a.started() < b.started();
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });

    // Adaptive rows have trials per step of their own: such journals go
    // with each other alone, whichever order their trials came in.
    for (const Journal& j : journals)
        if (adaptive(paramsOf(j)) != adaptive(paramsOf(journals.front())))
            return refused(MergeRefusedText(
                journals.front().path, j.path,
                AdaptiveMethodDifferenceText(MethodName(paramsOf(journals.front()).method),
                                             MethodName(paramsOf(j).method))));

    // The subjects of each journal, checked as a replay checks them.
    std::vector<CompleteSubjects> complete;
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
        if (MinStep(a) != MinStep(b) || MaxStep(a) != MaxStep(b))
            return refused(MergeRefusedText(first->path, j.path,
                                            StepsDifferenceText(a.minExposureMs, a.maxExposureMs,
                                                                b.minExposureMs, b.maxExposureMs)));
        // The adaptive method's length is each row's own; its box of N is unused.
        if (a.trialsPerStep != b.trialsPerStep && !adaptive(a))
            return refused(MergeRefusedText(
                first->path, j.path, TrialsDifferenceText(a.trialsPerStep, b.trialsPerStep)));
        QStringList what = allowedDifferences(a, b);
        if (GuessRate(a) != GuessRate(b))
            what << GuessRatesDifferenceText();
        if (!what.isEmpty())
            notes << MergeDifferencesText(first->path, j.path, what.join(QStringLiteral(", ")));
    }

    // A subject met again (a merged journal and the journals it was made
    // of) counts once: from its own journal where that is among them, else
    // where first met.
    const QString firstPath = first ? first->path : journals.front().path;
    using SubjectKey = QPair<QString, int>;
    std::vector<std::vector<SubjectSource>> origins(journals.size());
    QHash<SubjectKey, QString> ownJournal;
    for (std::size_t i = 0; i < journals.size(); ++i) {
        if (!counted[i])
            continue;
        for (const SubjectTrials& s : complete[i].subjects) {
            origins[i].push_back(sourceOf(journals[i], s));
            const SubjectSource& o = origins[i].back();
            if (o.runId == runOf(journals[i]) && !ownJournal.contains({o.runId, o.number}))
                ownJournal.insert({o.runId, o.number}, journals[i].path);
        }
    }
    OpenedJournals out;
    std::vector<Journal> kept;
    std::vector<SubjectTrials> subjects;
    std::vector<SubjectSource> sources;
    QHash<SubjectKey, QString> countedIn;
    QStringList files;
    QStringList fileNotes;
    for (std::size_t i = 0; i < journals.size(); ++i) {
        if (!counted[i])
            continue;
        QStringList overlaps;
        std::vector<SubjectTrials> mine;
        for (std::size_t n = 0; n < complete[i].subjects.size(); ++n) {
            SubjectTrials s = complete[i].subjects[n];
            SubjectSource source = origins[i][n];
            const SubjectKey key{source.runId, source.number};
            QString elsewhere = countedIn.value(key);
            if (const QString own = ownJournal.value(key);
                !own.isEmpty() && own != journals[i].path)
                elsewhere = own;
            if (!elsewhere.isEmpty()) {
                if (!overlaps.contains(elsewhere))
                    overlaps << elsewhere;
                continue;
            }
            countedIn.insert(key, journals[i].path);
            s.journal = int(kept.size());
            mine.push_back(s);
            sources.push_back(std::move(source));
        }
        if (!overlaps.isEmpty())
            notes << SubjectsOverlapText(journals[i].path, overlaps);
        if (mine.empty())
            continue;
        subjects.insert(subjects.end(), mine.begin(), mine.end());
        files << journals[i].path;
        fileNotes << journals[i].notes;
        if (complete[i].incompleteSubject)
            fileNotes << SubjectLeftOutText(journals[i].path, complete[i].incompleteSubject);
        kept.push_back(std::move(journals[i]));
    }
    if (subjects.size() > std::size_t(kMaxSubjects))
        return refused(TooManySubjectsText(int(subjects.size())));
    if (subjects.empty())
        return refused(JournalError{JournalProblem::NoCompleteSubject, firstPath, 0, {}}.text());

    JournalResults results;
    results.state = CountSubjects(kept, subjects, paramsOf(kept.front()));
    results.files = files;
    results.notes = fileNotes + notes;
    out.results = std::move(results);
    out.journals = std::move(kept);
    out.subjects = std::move(subjects);
    out.sources = std::move(sources);
    return out;
}

OpenedJournals OpenJournals(const QStringList& paths) {
    std::vector<Journal> journals;
    QStringList unread; // the errors of the files left out
    QStringList seen;   // one file named twice is read once
    for (const QString& path : paths) {
        const JournalPaths files = JournalPathsOf(path);
        const QString canonical = QFileInfo(files.trials).canonicalFilePath();
        if (!canonical.isEmpty() && seen.contains(canonical))
            continue;
        seen << canonical;
        JournalReading reading = ReadJournal(path);
        if (!reading.journal) {
            unread << reading.error->text();
            continue;
        }
        journals.push_back(std::move(*reading.journal));
    }
    if (journals.empty())
        return refused(unread.isEmpty() ? NoFilesText() : unread.front());
    const QStringList leftOut =
        unread.isEmpty() ? QStringList() : QStringList{FilesLeftOutText()} + unread;

    if (journals.size() != 1) {
        OpenedJournals merged = MergeJournals(std::move(journals));
        if (merged.results) {
            merged.results->notes = leftOut + merged.results->notes;
            merged.unread = unread;
        }
        return merged;
    }
    ReplayReading replay = ReplayJournal(journals.front());
    if (!replay.results)
        return refused(replay.error->text());
    OpenedJournals out;
    out.results = std::move(replay.results);
    out.results->notes = leftOut + out.results->notes;
    out.unread = unread;
    const Journal& j = journals.front();
    const int shown = std::max(out.results->state.SubjectNo, 0);
    for (const SubjectTrials& s : SubjectsOf(j).subjects) {
        if (int(out.subjects.size()) >= shown)
            break;
        out.subjects.push_back(s);
        out.sources.push_back(sourceOf(j, s));
    }
    if (out.sources.size() == 2 && !out.results->state.Params.groupForm()) {
        const QStringList what =
            allowedDifferences(out.sources[0].series.params, out.sources[1].series.params);
        if (!what.isEmpty())
            out.results->notes << SeriesDifferenceText(what.join(QStringLiteral(", ")));
    }
    out.journals = std::move(journals);
    return out;
}

QStringList MergedTrialColumns() {
    return {QStringLiteral("source"), QStringLiteral("source_run_id"),
            QStringLiteral("source_subject")};
}

QStringList MergedSeriesColumns() {
    return {QStringLiteral("source"), QStringLiteral("source_run_id")};
}

QString MergedRunId(QStringList sourceRunIds) {
    sourceRunIds.sort();
    sourceRunIds.removeDuplicates();
    // A name-based UUID (version 5) in a namespace of the program's own.
    static const QUuid space(QStringLiteral("{6f1d3a52-8c0e-4b7a-9d55-0c3e1b2a7f44}"));
    return QUuid::createUuidV5(space, sourceRunIds.join(QLatin1Char(',')))
        .toString(QUuid::WithoutBraces);
}
