/*
 * Rebuilds a journal's results by counting its trials again, answer by answer, through
 * CountAnswer. ReplayJournal first has SubjectsOf walk the trials, checking each against the state
 * a running experiment would hold, and gets back the range of trials of each complete subject.
 * CountSubjects then counts those ranges into a fresh state. The second count checks neither order
 * nor ranges, so it relies on the first having passed, and the error must be looked at before the
 * subjects.
 */
#include "journal/JournalReplay.h"

#include "params/ParameterRules.h"
#include "trial/AnswerCount.h"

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

CompleteSubjects SubjectsOf(const Journal& j) {
    CompleteSubjects out;
    const ExperimentForm form = j.form();
    const bool group = form == ExperimentForm::Group;
    const int lastSubject = group ? kMaxSubjects : 2;

    ExperimentState s;
    const JournalSeries* series = nullptr;
    SubjectTrials current;
    for (std::size_t i = 0; i < j.trials.size(); ++i) {
        const JournalTrial& t = j.trials[i];
        // SubjectNo counts the subjects completed so far, so the one under way is one more: with
        // none complete, subject 1.
        const int subject = s.SubjectNo + 1;
        if (current.count == 0) {
            current.first = i;
            // A subject or series begins, from its min step.
            series = subject <= lastSubject ? seriesOf(j, subject) : nullptr;
            // A subject past lastSubject has a null series too, but it is left to the order check
            // below, which names the trial's own line.
            if (!series && subject <= lastSubject) {
                out.error =
                    error(JournalProblem::NoSeries, j.seriesPath, 0, {QString::number(subject)});
                return out;
            }
            if (series) {
                const ExperimentParameters& p = series->record.params;
                if (subject > 1 && !group) {
                    // Series 1 is there: subject 2 is reached only after subject 1 has passed the
                    // same lookup.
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
                // The state must stand at the start of the new subject before the order check
                // below, which compares this very trial with it.
                s.Params = p;
                s.ExposureStep = std::int16_t(MinStep(p));
                s.TrialNo = 0;
            }
        }
        if (t.record.form != form) {
            out.error = error(JournalProblem::FormDiffers, j.path, t.line);
            return out;
        }
        // Checked before the answer is counted, while the state still says what should come next:
        // with TrialNo at 4, only trial 5 of the current step fits.
        if (!series || t.record.subject != subject || t.record.step != s.ExposureStep ||
            t.record.trial != s.TrialNo + 1) {
            out.error = error(JournalProblem::OutOfOrder, j.path, t.line,
                              {QString::number(subject), QString::number(s.ExposureStep),
                               QString::number(s.TrialNo + 1)});
            return out;
        }
        ++current.count;
        if (CountAnswer(s, t.record.right, s.Params.trialsPerStep, MaxStep(s.Params)) ==
            AnswerOutcome::SubjectComplete) {
            current.subject = subject;
            out.subjects.push_back(std::move(current));
            // The count back at 0 is what makes the next trial begin a new subject.
            current = {};
        }
    }
    // Trials counted but not yet stored belong to a subject who never reached the end.
    if (current.count > 0)
        out.incompleteSubject = s.SubjectNo + 1;
    return out;
}

ExperimentState CountSubjects(std::span<const Journal> journals,
                              const std::vector<SubjectTrials>& subjects,
                              const ExperimentParameters& params) {
    ExperimentState s;
    s.Params = params;
    s.SeriesEnd = 1;
    const std::int32_t trials = params.trialsPerStep;
    const std::int32_t maxStep = MaxStep(params);
    for (const SubjectTrials& subject : subjects) {
        // As a series starts, or "Да" to "Другой человек ?": from the min step.
        s.ExposureStep = std::int16_t(MinStep(params));
        s.TrialNo = 0;
        // SubjectsOf leaves the journal index at 0, which fits a span of one journal; with
        // several, the index has to be set before this call.
        const std::vector<JournalTrial>& all = journals[std::size_t(subject.journal)].trials;
        for (std::size_t i = subject.first; i < subject.first + subject.count; ++i)
            CountAnswer(s, all[i].record.right, trials, maxStep);
    }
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
