#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The parameters of one series as one value: read from the boxes and
// validated once, at "Далее"; everything afterwards reads this value.

enum class ExperimentForm { Individual, Group };
enum class SymbolSetKind { Digits, Letters, DigitsAndLetters, AllSymbols };
enum class LayoutKind { Matrix, Cross, Row, Column };
// The order a series runs its exposure steps in: each step's N trials in a
// row from the shortest up (the program's first way), or all the series'
// trials in one random sequence (the method of constant stimuli), or each
// trial's step chosen from the answers so far (QUEST+, core/adaptive/).
enum class ExposureMethod { Ascending, Random, Adaptive };

// The trials of a series (subject) of the adaptive method.
constexpr int kMinAdaptiveTrials = 20;
constexpr int kMaxAdaptiveTrials = 400;
constexpr int kDefaultAdaptiveTrials = 90;

// One row or one column of symbols, whose count the operator chooses.
constexpr bool IsRowOrColumn(LayoutKind layout) {
    return layout == LayoutKind::Row || layout == LayoutKind::Column;
}

constexpr int kMaxExposureStep = 18; // 18 x 55 ms = 990 ms
constexpr int kTimerTickMs = 55;     // one exposure step

// A colour as the colour dialog stores it, 0xAARRGGBB.
using StoredColour = std::uint32_t;

// What the boxes held at "Далее", as typed, for the record of a series.
struct ParameterTexts {
    QString symbolSize;    // cbPaEx1
    QString minExposure;   // cbPaEx2
    QString maxExposure;   // cbPaEx3
    QString trialsPerStep; // cbPaEx4
    QString symbolSet;     // cbPaEx5
    QString layout;        // cbPaEx6
    QString symbolCount;   // cbPaEx7
    QString confidence;    // cbPaEx8
    bool operator==(const ParameterTexts&) const = default;
};

struct ExperimentParameters {
    ExperimentForm form = ExperimentForm::Individual;
    std::int32_t symbolSize = 3;     // 1..8
    std::int32_t minExposureMs = 55; // a multiple of 55, 55..990
    std::int32_t maxExposureMs = 990;
    std::int32_t trialsPerStep = 5; // 2..10 or 20
    SymbolSetKind symbolSet = SymbolSetKind::Digits;
    LayoutKind layout = LayoutKind::Matrix;
    std::int32_t symbolCount = 1;                      // 1..9; counts only for a row or a column
    QString confidenceText = QStringLiteral("0,9545"); // as listed, decimal comma
    double confidence = 0.9545;
    double confidenceFactor = 2;                // of the spread, in the comparison test
    StoredColour backgroundColour = 0xFFFFFFFF; // cgCv1
    StoredColour windowColour = 0xFF000000;     // cgCv2
    StoredColour symbolColour = 0xFFFFFFFF;     // cgCv3
    std::array<bool, 5> windows{false, false, true, false, false}; // ckbPaEx1..5
    ParameterTexts texts;
    // Fixed for an experiment before its first series; no box holds it.
    ExposureMethod method = ExposureMethod::Ascending;
    // The adaptive method's trials per series (subject); unused by the others.
    std::int32_t adaptiveTrials = kDefaultAdaptiveTrials;

    bool groupForm() const { return form == ExperimentForm::Group; }
    bool rowOrColumn() const { return IsRowOrColumn(layout); }
    bool operator==(const ExperimentParameters&) const = default;
};
