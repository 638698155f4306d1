#include "flow/FlowRules.h"

#include "platform/Conversions.h"
#include "state/ExperimentState.h"

SeriesEnding SeriesEndingFor(bool groupForm, std::int32_t subjectNo, std::int16_t seriesEnd) {
    // Ready results win over the second series, so this test comes first.
    if (ResultsReady(groupForm, subjectNo))
        return SeriesEnding::ShowResults;
    if (!groupForm && subjectNo == 1 && seriesEnd == 1)
        return SeriesEnding::SecondSeries;
    return SeriesEnding::Parameters;
}

std::optional<std::int32_t> SubjectNumber(const QString& text, std::int32_t subjectNo) {
    const std::optional<std::int32_t> number = TryStrToInt(text);
    // With subjectNo 0 no number passes, since 1 is already too large.
    if (!number || *number < 1 || *number > subjectNo)
        return std::nullopt;
    return number;
}

bool JournalsMayOpen(FlowState flow, std::int32_t subjectNo, bool exposureRunning) {
    if (exposureRunning)
        return false;
    switch (flow) {
    case FlowState::FormChoice:
    case FlowState::ResultsQuestion:
    case FlowState::GraphResultsQuestion:
    case FlowState::Graph:
    case FlowState::PairChoice:
        return true;
    case FlowState::Parameters:
        // True at subjectNo 0 alone; from 1 on an experiment is under way.
        return StartsNewExperiment(subjectNo);
    default:
        return false;
    }
}
