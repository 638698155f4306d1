/*
 * Judges an answer against its stimulus and moves the experiment's counters on by one trial.
 */
#include "trial/AnswerCount.h"

QChar AnswerBoxCase(QChar c) {
    return c.toUpper();
}

QString AsAnswerBoxShows(const ShortString<9>& symbols) {
    QString text = QString::fromLatin1(symbols.view().data(), qsizetype(symbols.length()));
    for (QChar& c : text)
        c = AnswerBoxCase(c);
    return text;
}

bool AnswerIsRight(const QString& answer, const ShortString<9>& stimulus) {
    // The answer is compared as given, so it must already be in the case the box shows.
    return answer == AsAnswerBoxShows(stimulus);
}

AnswerOutcome CountAnswer(ExperimentState& s, bool right, std::int32_t trialsPerStep,
                          std::int32_t maxStep) {
    ++s.TrialNo;
    if (right) {
        double& cell = s.ResultMatrix[s.subjectRow()][s.ExposureStep];
        // The share grows by one part per right answer: 4 right of 5 add 0.2 four times. This
        // comes before the step moves on, or the wrong cell would grow.
        cell = cell + 1.0 / trialsPerStep;
    }
    if (std::int32_t(s.TrialNo) < trialsPerStep)
        return AnswerOutcome::NextTrial;
    ++s.ExposureStep;
    s.TrialNo = 0;
    if (std::int32_t(s.ExposureStep) <= maxStep)
        return AnswerOutcome::NextTrial;
    // Added as unsigned, so the largest number wraps around instead of overflowing a signed one.
    // ExposureStep is left past maxStep here.
    s.SubjectNo = std::int32_t(std::uint32_t(s.SubjectNo) + 1u);
    return AnswerOutcome::SubjectComplete;
}
