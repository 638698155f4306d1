#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TfmForm;

// How the end of a series (or the leaving of the results) goes on.
enum class SeriesEnding {
    ShowResults,  // the table, "Показать график ?", the verdict of two series
    SecondSeries, // the first series of the individual form ran to its end
    Parameters,   // back to the parameters; the next series starts afresh
};
SeriesEnding SeriesEndingFor(bool groupForm, std::int32_t subjectNo, std::int16_t seriesEnd);

// A subject number typed for the comparison: an integer in 1..subjectNo.
std::optional<std::int32_t> SubjectNumber(const QString& text, std::int32_t subjectNo);

// The question panels that lead the operator through an experiment.
void FinishSeries(TfmForm& f);
void btClose3Click(TfmForm& f);
void lbOk4Click(TfmForm& f);
void btClose4Click(TfmForm& f);
void btOk6Click(TfmForm& f);
void btClose6Click(TfmForm& f);
void btOk7Click(TfmForm& f);
void btOk8Click(TfmForm& f);
