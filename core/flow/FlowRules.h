#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// How the end of a series (or the leaving of the results) goes on.
enum class SeriesEnding {
    ShowResults,  // the table, "Показать график ?", the verdict of two series
    SecondSeries, // the first series of the individual form ran to its end
    Parameters,   // back to the parameters; the next series starts afresh
};
SeriesEnding SeriesEndingFor(bool groupForm, std::int32_t subjectNo, std::int16_t seriesEnd);

// A subject number typed for the comparison: an integer in 1..subjectNo.
std::optional<std::int32_t> SubjectNumber(const QString& text, std::int32_t subjectNo);

// A series starts a new experiment (a cleared matrix, new journal files) when
// no subject or series of the current one is done.
inline bool StartsNewExperiment(std::int32_t subjectNo) {
    return subjectNo == 0;
}

enum class FlowState;
// Whether journals may be opened in the window: when no experiment is under
// way (at the form choice, at the parameters of a new experiment, while
// results are on show), never during an exposure.
bool JournalsMayOpen(FlowState flow, std::int32_t subjectNo, bool exposureRunning);
