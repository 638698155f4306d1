#pragma once

#include "params/ExperimentParameters.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// What the parameter panel holds when the operator presses "Далее".
struct ParameterInputs {
    ExperimentForm form = ExperimentForm::Individual;
    ParameterTexts texts;
    StoredColour backgroundColour = 0;
    StoredColour windowColour = 0;
    StoredColour symbolColour = 0;
    std::array<bool, 5> windows{};
    int workWidth = 0; // the work area, in pixels
    int workHeight = 0;
};

struct SymbolExtent {
    int width = 0;
    int height = 0;
};
// The extent of "#" in the symbol font of a symbol size; asked for only
// when a row or a column has to be fitted.
using SymbolMeasure = std::function<SymbolExtent(std::int32_t symbolSize)>;

// The tests between what the operator typed and the trial engine, in the
// order they are made.
enum class ParameterTest {
    SymbolSize,
    MinExposure,
    MaxExposure,
    ExposureOrder,
    TrialCount,
    SymbolSet,
    Layout,
    SymbolCount,
    Confidence,
    Colours,
    Windows,
    Fit,
};
inline constexpr std::array<ParameterTest, 12> kParameterTests{
    ParameterTest::SymbolSize,    ParameterTest::MinExposure, ParameterTest::MaxExposure,
    ParameterTest::ExposureOrder, ParameterTest::TrialCount,  ParameterTest::SymbolSet,
    ParameterTest::Layout,        ParameterTest::SymbolCount, ParameterTest::Confidence,
    ParameterTest::Colours,       ParameterTest::Windows,     ParameterTest::Fit};

// What the operator is told when the test fails.
QString RefusalText(ParameterTest test);

// One test on its own. A text it needs that does not convert fails it.
bool Passes(ParameterTest test, const ParameterInputs& inputs, const SymbolMeasure& measure);

// Either the parameters of a series, or the message of the first test that
// failed (the tests behind it are not made).
struct ParameterReading {
    std::optional<ExperimentParameters> params;
    QString refusal;
};
ParameterReading ReadParameters(const ParameterInputs& inputs, const SymbolMeasure& measure);
