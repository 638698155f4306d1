#include "params/Validation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "params/Preview.h"
#include "platform/MessageBox.h"
#include "results/Journal.h"
#include "trial/Presentation.h"
#include "trial/Stimulus.h"

namespace {
bool passes(const TfmForm& f, ParameterTest test) {
    return Passes(test, TypedParameters(f), MeasureSymbol);
}
} // namespace

bool SymbolSizeValid(TfmForm& f) {
    return passes(f, ParameterTest::SymbolSize);
}

bool MinExposureValid(TfmForm& f) {
    return passes(f, ParameterTest::MinExposure);
}

bool MaxExposureValid(TfmForm& f) {
    return passes(f, ParameterTest::MaxExposure);
}

bool TrialCountValid(TfmForm& f) {
    return passes(f, ParameterTest::TrialCount);
}

bool SymbolSetValid(TfmForm& f) {
    return passes(f, ParameterTest::SymbolSet);
}

bool FormTypeValid(TfmForm& f) {
    return passes(f, ParameterTest::Layout);
}

bool SymbolCountValid(TfmForm& f) {
    return passes(f, ParameterTest::SymbolCount);
}

bool ConfidenceValid(TfmForm& f) {
    return passes(f, ParameterTest::Confidence);
}

bool ColoursDiffer(TfmForm& f) {
    return passes(f, ParameterTest::Colours);
}

bool AnyWindowChosen(TfmForm& f) {
    return passes(f, ParameterTest::Windows);
}

bool SymbolsFit(TfmForm& f) {
    return passes(f, ParameterTest::Fit);
}

void btOk2Click(TfmForm& f) {
    const ParameterReading reading = ReadParameters(TypedParameters(f), MeasureSymbol);
    if (!reading.params) {
        ShowMessage(reading.refusal);
        return;
    }
    f.state.Params = *reading.params;
    LockParameters(f);
    StartExperiment(f);
}

void StartExperiment(TfmForm& f) {
    ExperimentState& s = f.state;
    s.SeriesEnd = 1;
    if (s.SubjectNo == 0)
        for (auto& row : s.ResultMatrix)
            for (int step = 1; step <= kMaxExposureStep; ++step)
                row[step] = 0.0;
    BuildWindowRects(f);
    s.ExposureStep = static_cast<std::int16_t>(MinStep(s.Params));
    s.TrialNo = 0;
    JournalSeriesStarts(f);
    ChooseExposurePath(f);
    EnterState(f, FlowState::Ready);
}
