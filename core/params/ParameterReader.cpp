#include "params/ParameterReader.h"

#include "params/ParameterRules.h"
#include "params/ParameterTables.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// Every text parsed once; a test looks at what it needs.
struct Parsed {
    // In each of these fields an empty optional means that the text was not accepted; the tests
    // turn that into a refusal.
    std::optional<std::int32_t> symbolSize;
    std::optional<std::int32_t> minExposure;
    std::optional<std::int32_t> maxExposure;
    std::optional<std::int32_t> trialsPerStep;
    std::optional<SymbolSetKind> symbolSet;
    std::optional<LayoutKind> layout;
    std::optional<std::int32_t> symbolCount;
    std::optional<Confidence> confidence;
};

Parsed parse(const ParameterTexts& t) {
    // The values must stand in the order of the fields of Parsed: several share a type, so a swap
    // would still compile. Choices by number accept " 55" for 55, while choices by text need the
    // exact wording.
    return {ChoiceByText(SymbolSizeTable(), t.symbolSize),
            ChoiceByNumber(ExposureTable(), t.minExposure),
            ChoiceByNumber(ExposureTable(), t.maxExposure),
            ChoiceByNumber(TrialCountTable(), t.trialsPerStep),
            ChoiceByText(SymbolSetTable(), t.symbolSet),
            ChoiceByText(LayoutTable(), t.layout),
            ChoiceByNumber(SymbolCountTable(), t.symbolCount),
            ChoiceByText(ConfidenceTable(), t.confidence)};
}

// Matrix and cross pass without calling measure; only a row or a column is measured and compared
// with the work area.
bool fits(const Parsed& p, const ParameterInputs& in, const SymbolMeasure& measure) {
    if (!p.layout)
        return false;
    if (!IsRowOrColumn(*p.layout))
        return true;
    // Needed because Passes can ask for this test alone, without the tests of size and count
    // having been made before it.
    if (!p.symbolSize || !p.symbolCount)
        return false;
    const SymbolExtent extent = measure(*p.symbolSize);
    return SymbolsFitExtent(*p.layout, *p.symbolCount, in.workWidth, in.workHeight, extent.width,
                            extent.height);
}

bool passes(ParameterTest test, const Parsed& p, const ParameterInputs& in,
            const SymbolMeasure& measure) {
    switch (test) {
    case ParameterTest::SymbolSize:
        return p.symbolSize.has_value();
    case ParameterTest::MinExposure:
        return p.minExposure.has_value();
    case ParameterTest::MaxExposure:
        return p.maxExposure.has_value();
    case ParameterTest::ExposureOrder:
        // Equal limits pass and give a series of one step: 110 and 110 are accepted, 165 and 110
        // are not. A limit that did not convert fails here as well.
        return p.minExposure && p.maxExposure && *p.minExposure <= *p.maxExposure;
    case ParameterTest::TrialCount:
        return p.trialsPerStep.has_value();
    case ParameterTest::SymbolSet:
        return p.symbolSet.has_value();
    case ParameterTest::Layout:
        return p.layout.has_value();
    case ParameterTest::SymbolCount:
        // The count must be valid for every layout, even for a matrix or a cross, whose length
        // does not depend on it.
        return p.symbolCount.has_value();
    case ParameterTest::Confidence:
        return p.confidence.has_value();
    case ParameterTest::Colours:
        // The symbols must not vanish into the cell they are written on.
        return in.windowColour != in.symbolColour;
    case ParameterTest::Windows:
        return std::find(in.windows.begin(), in.windows.end(), true) != in.windows.end();
    case ParameterTest::Fit:
        return fits(p, in, measure);
    }
    // Reached only by a value outside the enumeration, which counts as failed.
    return false;
}
} // namespace

QString RefusalText(ParameterTest test) {
    switch (test) {
    case ParameterTest::SymbolSize:
        return QCoreApplication::translate("ParameterReader", "Размер символа некорректен.");
    case ParameterTest::MinExposure:
        return QCoreApplication::translate("ParameterReader",
                                           "Минимальная экспозиция некорректна.");
    case ParameterTest::MaxExposure:
        return QCoreApplication::translate("ParameterReader",
                                           "Максимальная экспозиция некорректна.");
    case ParameterTest::ExposureOrder:
        return QCoreApplication::translate("ParameterReader",
                                           "Соотношение экспозиций некорректно.");
    case ParameterTest::TrialCount:
        return QCoreApplication::translate("ParameterReader", "Количество опытов некорректно.");
    case ParameterTest::SymbolSet:
        return QCoreApplication::translate("ParameterReader", "Набор символов некорректен.");
    case ParameterTest::Layout:
        return QCoreApplication::translate("ParameterReader", "Тип формуляра некорректен.");
    case ParameterTest::SymbolCount:
        return QCoreApplication::translate("ParameterReader", "Число символов некорректно.");
    case ParameterTest::Confidence:
        return QCoreApplication::translate("ParameterReader",
                                           "Доверительная вероятность некорректна.");
    case ParameterTest::Colours:
        // Names the background, though the window and symbol colours are compared.
        return QCoreApplication::translate("ParameterReader", "Цвет фона совпадает с цветом окна.");
    case ParameterTest::Windows:
        return QCoreApplication::translate("ParameterReader", "Выберете хотя бы одно окно.");
    case ParameterTest::Fit:
        return QCoreApplication::translate("ParameterReader", "Слишком много больших символов.");
    }
    return {};
}

bool Passes(ParameterTest test, const ParameterInputs& inputs, const SymbolMeasure& measure) {
    return passes(test, parse(inputs.texts), inputs, measure);
}

ParameterReading ReadParameters(const ParameterInputs& in, const SymbolMeasure& measure) {
    const Parsed p = parse(in.texts);
    // The conversions are tested before the order of the exposures and the fit, so a mistyped
    // minimum gets its own message and not the one about the order.
    for (const ParameterTest test : kParameterTests)
        if (!passes(test, p, in, measure))
            return {std::nullopt, RefusalText(test)};

    ExperimentParameters params;
    params.form = in.form;
    // The optionals are read unchecked from here on. That holds only while kParameterTests
    // contains the test of each one; taking a test out of that list could leave an empty optional
    // to be read.
    params.symbolSize = *p.symbolSize;
    params.minExposureMs = *p.minExposure;
    params.maxExposureMs = *p.maxExposure;
    params.trialsPerStep = *p.trialsPerStep;
    params.symbolSet = *p.symbolSet;
    params.layout = *p.layout;
    params.symbolCount = *p.symbolCount;
    params.confidenceText = in.texts.confidence;
    params.confidence = p.confidence->probability;
    params.confidenceFactor = p.confidence->factor;
    params.backgroundColour = in.backgroundColour;
    params.windowColour = in.windowColour;
    params.symbolColour = in.symbolColour;
    params.windows = in.windows;
    // Kept as typed, so " 55" stays in the texts while minExposureMs is 55. The texts take part in
    // operator==, so two series with equal values but different typing compare as unequal.
    params.texts = in.texts;
    return {params, {}};
}
