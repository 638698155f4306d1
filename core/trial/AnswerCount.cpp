#include "trial/AnswerCount.h"

#include "params/ParameterRules.h"

#include <algorithm>
#include <cmath>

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

void StartSteps(ExperimentState& s, std::span<const std::int16_t> steps) {
    s.ExposureStep = steps.empty() ? std::int16_t(0) : steps.front();
    s.TrialNo = 0;
    s.StepsDone = 0;
}

namespace {

// The next of a series' own steps, TrialNo counting that step's trials before it.
bool TakeNextStep(ExperimentState& s, std::span<const std::int16_t> steps, std::size_t next) {
    if (next >= steps.size())
        return false;
    s.ExposureStep = steps[next];
    s.TrialNo = std::int16_t(
        std::count(steps.begin(), steps.begin() + std::ptrdiff_t(next), s.ExposureStep));
    return true;
}

} // namespace

AnswerOutcome CountAnswer(ExperimentState& s, bool right, const ExperimentParameters& p,
                          std::span<const std::int16_t> steps) {
    const std::int32_t trialsPerStep = p.trialsPerStep;
    const std::int32_t maxStep = MaxStep(p);
    double& cell = s.ResultMatrix[s.subjectRow()][s.ExposureStep];
    if (p.method == ExposureMethod::Adaptive) {
        // The steps' trials differ: rights over trials. TrialNo trials came
        // before, and the cell holds their rights over TrialNo closely enough
        // to round back to the count.
        const double before = double(s.TrialNo);
        cell = (std::round(cell * before) + (right ? 1.0 : 0.0)) / (before + 1.0);
    } else if (right) {
        cell = cell + 1.0 / trialsPerStep;
    }
    const std::size_t next = std::size_t(++s.StepsDone);
    if (p.method == ExposureMethod::Adaptive) {
        if (std::int32_t(next) < p.adaptiveTrials && TakeNextStep(s, steps, next))
            return AnswerOutcome::NextTrial;
        s.ExposureStep = std::int16_t(maxStep + 1);
    } else if (p.method == ExposureMethod::Random) {
        if (TakeNextStep(s, steps, next))
            return AnswerOutcome::NextTrial;
        s.ExposureStep = std::int16_t(maxStep + 1);
    } else {
        ++s.TrialNo;
        if (std::int32_t(s.TrialNo) < trialsPerStep)
            return AnswerOutcome::NextTrial;
        ++s.ExposureStep;
        s.TrialNo = 0;
        if (std::int32_t(s.ExposureStep) <= maxStep)
            return AnswerOutcome::NextTrial;
    }
    s.TrialNo = 0;
    s.StepsDone = 0;
    s.SubjectNo = std::int32_t(std::uint32_t(s.SubjectNo) + 1u);
    return AnswerOutcome::SubjectComplete;
}
