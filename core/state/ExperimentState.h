#pragma once

#include "params/ExperimentParameters.h"
#include "state/TrueExposure.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A rectangle of the work area in the paint box's pixel coordinates.
struct TRect {
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// A string of at most Capacity single-byte characters; assigning a longer text
// keeps its first Capacity characters.
template <std::size_t Capacity> class ShortString {
public:
    ShortString() = default;
    ShortString(std::string_view text) { assign(text); }
    ShortString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ShortString& operator+=(char c) {
        if (m_length < Capacity)
            m_chars[m_length++] = c;
        return *this;
    }
    // 1-based, as the symbols of a stimulus are counted.
    char& operator[](std::size_t position) { return m_chars[position - 1]; }
    char operator[](std::size_t position) const { return m_chars[position - 1]; }

    std::size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    void clear() { m_length = 0; }
    std::string_view view() const { return {m_chars.data(), m_length}; }
    std::string str() const { return std::string(view()); }
    static constexpr std::size_t capacity() { return Capacity; }

    bool operator==(const ShortString& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    void assign(std::string_view text) {
        m_length = text.size() < Capacity ? static_cast<std::uint8_t>(text.size()) : Capacity;
        for (std::size_t i = 0; i < m_length; ++i)
            m_chars[i] = text[i];
    }

    std::uint8_t m_length = 0;
    std::array<char, Capacity> m_chars{};
};

constexpr int kMaxSubjects = 100; // rows of the result matrix
constexpr int kMaxWindows = 5;
constexpr std::uint8_t kNoSubject = 101; // "no subject" where two numbers are passed

// Where the operator is in the flow of an experiment. Each state is one row of
// the state table: which panels are in use, which controls take input, where
// the keyboard goes.
enum class FlowState {
    FormChoice,             // the form of experiment
    Parameters,             // the parameters of a new experiment
    SecondSeriesParameters, // individual form, between the two series
    Ready,                  // "Провести опыт ?"
    Exposure,               // a stimulus on show, until the exposure's timer fires
    Answer,                 // the subject types what was seen
    AnotherSubject,         // group form: "Другой человек ?"
    ResultsQuestion,        // "Показать график ?" with the table over the work area
    GraphResultsQuestion, // "Показать график ?" again, the last pair's graph left on show
    Graph,                // one or two curves
    PairChoice,           // group of more than two: which two subjects to compare
};

// Everything that carries an experiment, owned by the main window and alive
// for the whole run. At start every field is zero.
struct ExperimentState {
    std::int16_t WindowCount = 0;
    std::int16_t ExposureStep = 0;
    // Trials of the current step done before this one.
    std::int16_t TrialNo = 0;
    std::int16_t SeriesEnd = 0;
    // Rows 0..99 (subject or series k is row k - 1); columns 1..18 are the
    // exposure steps, column 0 is never used.
    std::array<std::array<double, kMaxExposureStep + 1>, kMaxSubjects> ResultMatrix{};
    // Entries 1..5; entry 0 is never used.
    std::array<TRect, kMaxWindows + 1> WindowRects{};
    ShortString<9> Stimulus;
    // The entry of WindowRects the current (or last) trial's stimulus went to.
    std::int16_t WindowNo = 0;
    std::uint8_t CompareFirst = 0;
    std::uint8_t CompareSecond = 0;
    // Subjects (group form) or series (individual form) completed; also the
    // row being filled while one is tested.
    std::int32_t SubjectNo = 0;
    // The stimulus generator's state; never seeded.
    std::uint32_t RandomState = 0;
    FlowState Flow = FlowState::FormChoice;
    // The parameters of the current (or last) series, as accepted at "Далее".
    ExperimentParameters Params;
    // How this series' exposures are shown, chosen at its start, and each
    // exposure's true length as the window system reported its two edges.
    ExposurePath Path = ExposurePath::Timed;
    RefreshRate FrameRate;
    std::vector<TrueExposure> Exposures;
    // The steps of the current subject's (or series') trials in the order they
    // run (trial/ExposureOrder), and how many of them are answered.
    std::vector<std::int16_t> Steps;
    std::int32_t StepsDone = 0;

    // Where SubjectNo indexes the matrix only its low 16 bits count.
    std::uint16_t subjectRow() const { return static_cast<std::uint16_t>(SubjectNo); }
};

// Results exist: both series of an individual experiment, or at least one
// subject of a group, have run through their last exposure step.
inline bool ResultsReady(bool groupForm, std::int32_t subjectNo) {
    return groupForm ? subjectNo > 0 : subjectNo == 2;
}
