#include "trial/Stimulus.h"

#include "app/TfmForm.h"

std::uint32_t NextRandom(TfmForm& f, std::uint16_t n) {
    return NextRandom(f.state.RandomState, n);
}

void BuildWindowRects(TfmForm& f) {
    f.state.WindowCount = BuildWindowRects(f.state.Params.windows, f.pbGraph->Width(),
                                           f.pbGraph->Height(), f.state.WindowRects);
}

void GenerateStimulus(TfmForm& f) {
    const ExperimentParameters& p = f.state.Params;
    f.state.Stimulus = GenerateStimulus(f.state.RandomState, p.layout, p.symbolCount, p.symbolSet);
}
