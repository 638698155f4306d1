#include "journal/JournalReplay.h"

#include "params/ParameterRules.h"
#include "trial/AnswerCount.h"

#include <algorithm>
#include <array>

namespace {

// The first match wins when two series share a number. The pointer leads into j.series, so it
// holds only while the journal is left unchanged; null when the number is not there.
const JournalSeries* seriesNumbered(const Journal& j, int number) {
    for (const JournalSeries& s : j.series)
        if (s.record.series == number)
            return &s;
    return nullptr;
}

JournalError error(JournalProblem problem, const QString& file, int line,
                   const QStringList& detail = {}) {
    return {problem, file, line, detail};
}

// The parameters the trials of a subject (group form) or a series
// (individual form) ran with.
const JournalSeries* seriesOf(const Journal& j, int subject) {
    // All subjects of a group ran on series 1; in the individual form subject 2 means series 2.
    return seriesNumbered(j, j.form() == ExperimentForm::Group ? 1 : subject);
}

} // namespace

const JournalSeries* SeriesOfSubject(const Journal& j, int subject, const JournalTrial& first) {
    if (j.form() != ExperimentForm::Group)
        return seriesNumbered(j, subject);
    const JournalSource& from = first.source;
    if (!from.file.isEmpty() || !from.runId.isEmpty())
        for (const JournalSeries& series : j.series)
            if (from.runId.isEmpty() ? series.source.file == from.file && !from.file.isEmpty()
                                     : series.source.runId == from.runId)
                return &series;
    return seriesNumbered(j, 1);
}

CompleteSubjects SubjectsOf(const Journal& j) {
    CompleteSubjects out;
    const ExperimentForm form = j.form();
    const bool group = form == ExperimentForm::Group;
    const int lastSubject = group ? kMaxSubjects : 2;

    const JournalSeries* series = nullptr;
    SubjectTrials current;
    int subjectsDone = 0;
    // Each step's trials of the subject so far, and the step its next trial
    // takes in the ascending order.
    std::array<std::int32_t, kMaxExposureStep + 2> done{};
    std::int32_t minStep = 0, maxStep = 0, trials = 0, total = 0, length = 0;
    bool random = false, adaptive = false;
    for (std::size_t i = 0; i < j.trials.size(); ++i) {
        const JournalTrial& t = j.trials[i];
        const int subject = subjectsDone + 1;
        if (current.count == 0) {
            current.first = i;
            // A subject or series begins, from its min step.
            series = subject <= lastSubject ? SeriesOfSubject(j, subject, t) : nullptr;
            if (!series && subject <= lastSubject) {
                out.error =
                    error(JournalProblem::NoSeries, j.seriesPath, 0, {QString::number(subject)});
                return out;
            }
            if (series) {
                const ExperimentParameters& p = series->record.params;
                if (subject > 1 && !group) {
                    const ExperimentParameters& first = seriesOf(j, 1)->record.params;
                    if (p.minExposureMs != first.minExposureMs ||
                        p.maxExposureMs != first.maxExposureMs) {
                        out.error =
                            error(JournalProblem::SecondSeriesDiffers, j.seriesPath, series->line,
                                  {StepsDifferenceText(first.minExposureMs, first.maxExposureMs,
                                                       p.minExposureMs, p.maxExposureMs)});
                        return out;
                    }
                    if (p.trialsPerStep != first.trialsPerStep) {
                        out.error =
                            error(JournalProblem::SecondSeriesDiffers, j.seriesPath, series->line,
                                  {TrialsDifferenceText(first.trialsPerStep, p.trialsPerStep)});
                        return out;
                    }
                }
                minStep = MinStep(p);
                maxStep = MaxStep(p);
                trials = p.trialsPerStep;
                random = p.method == ExposureMethod::Random;
                adaptive = p.method == ExposureMethod::Adaptive;
                // The adaptive method's steps come as its answers chose them:
                // its series ends at its length, not at N a step.
                length = adaptive ? p.adaptiveTrials : (maxStep - minStep + 1) * trials;
                done.fill(0);
                total = 0;
            }
        }
        if (t.record.form != form) {
            out.error = error(JournalProblem::FormDiffers, j.path, t.line);
            return out;
        }
        // Ascending: the steps one after another, each with its N trials.
        // Random: any step of the series that has not had its N, its trials
        // numbered as they come. Adaptive: any step of the series, as often
        // as it came, its trials numbered likewise.
        const std::int32_t ascending = minStep + (trials > 0 ? total / trials : 0);
        const std::int32_t step = t.record.step;
        const bool ofSeries = step >= minStep && step <= maxStep;
        const bool adaptiveStep = series && adaptive;
        if (adaptiveStep) {
            // Where a step is out of the series, the nearest one it may take.
            const std::int32_t owed = std::clamp(step, minStep, maxStep);
            if (t.record.subject != subject || !ofSeries || t.record.trial != done[owed] + 1) {
                out.error = error(JournalProblem::OutOfOrder, j.path, t.line,
                                  {QString::number(subject), QString::number(owed),
                                   QString::number(done[owed] + 1)});
                return out;
            }
        } else if (series && t.record.subject == subject && random && ofSeries &&
                   done[step] == trials) {
            out.error =
                error(JournalProblem::ExtraTrial, j.path, t.line,
                      {QString::number(subject), QString::number(step), QString::number(trials)});
            return out;
        }
        const std::int32_t expected = !random || !ofSeries ? ascending : step;
        if (!adaptiveStep && (!series || t.record.subject != subject || step != expected ||
                              t.record.trial != done[expected] + 1)) {
            std::int32_t owed = expected;
            if (random && (t.record.subject != subject || !ofSeries))
                for (owed = minStep; owed < maxStep && done[owed] == trials;)
                    ++owed;
            out.error = error(
                JournalProblem::OutOfOrder, j.path, t.line,
                {QString::number(subject), QString::number(owed), QString::number(done[owed] + 1)});
            return out;
        }
        ++done[step];
        ++total;
        ++current.count;
        if (total == length) {
            current.subject = subject;
            out.subjects.push_back(std::move(current));
            current = {};
            ++subjectsDone;
        }
    }
    if (current.count > 0)
        out.incompleteSubject = subjectsDone + 1;
    return out;
}

ExperimentState CountSubjects(std::span<const Journal> journals,
                              const std::vector<SubjectTrials>& subjects,
                              const ExperimentParameters& params) {
    ExperimentState s;
    s.Params = params;
    s.SeriesEnd = 1;
    // Each subject walks its steps as its journal holds them, the order the
    // reading has checked, whichever method it ran with (a merge may have
    // several): a fixed one's cells are sums of 1/N, an adaptive one's
    // rights over trials.
    for (const SubjectTrials& subject : subjects) {
        const Journal& journal = journals[std::size_t(subject.journal)];
        const std::vector<JournalTrial>& all = journal.trials;
        const JournalSeries* own =
            subject.count > 0 && subject.first < all.size()
                ? SeriesOfSubject(journal, subject.subject, all[subject.first])
                : nullptr;
        // By its own series' parameters: merged adaptive journals differ in
        // their lengths and trials per step.
        ExperimentParameters walk = own ? own->record.params : params;
        walk.method = own && own->record.params.method == ExposureMethod::Adaptive
                          ? ExposureMethod::Adaptive
                          : ExposureMethod::Random;
        walk.adaptiveTrials = std::int32_t(subject.count);
        s.Steps.clear();
        for (std::size_t i = subject.first; i < subject.first + subject.count; ++i)
            s.Steps.push_back(std::int16_t(all[i].record.step));
        StartSteps(s, s.Steps);
        for (std::size_t i = subject.first; i < subject.first + subject.count; ++i)
            CountAnswer(s, all[i].record.right, walk, s.Steps);
    }
    s.Steps.clear();
    s.Flow = FlowState::ResultsQuestion;
    return s;
}

ReplayReading ReplayJournal(const Journal& j) {
    CompleteSubjects complete = SubjectsOf(j);
    if (complete.error)
        return {std::nullopt, complete.error};
    const bool group = j.form() == ExperimentForm::Group;
    if (complete.subjects.empty())
        return {std::nullopt,
                error(group ? JournalProblem::NoCompleteSubject : JournalProblem::NoCompleteSeries,
                      j.path, 0)};

    const int count = int(complete.subjects.size());
    // For an individual experiment the count is also the number of the last complete series: with
    // 2 complete, series 2 gives the parameters; with 1, series 1.
    const ExperimentParameters& params = seriesOf(j, group ? 1 : count)->record.params;
    JournalResults results;
    // The two series of an individual experiment share their steps and
    // trials per step; the state keeps the last series' parameters.
    results.state = CountSubjects(std::span<const Journal>(&j, 1), complete.subjects, params);
    results.secondSeriesIncomplete = !group && count < 2;
    results.files << j.path;
    results.notes = j.notes;
    if (results.secondSeriesIncomplete)
        results.notes << SecondSeriesIncompleteText();
    else if (complete.incompleteSubject && group)
        results.notes << SubjectLeftOutText(j.path, complete.incompleteSubject);
    return {std::move(results), std::nullopt};
}
