/*
 * Passes the fields of one ExperimentState to the overloads that take plain values, and stores the
 * window count and stimulus they return.
 */
#include "trial/Stimulus.h"

std::uint32_t NextRandom(ExperimentState& s, std::uint16_t n) {
    return NextRandom(s.RandomState, n);
}

void BuildWindowRects(ExperimentState& s, int w, int h) {
    s.WindowCount = BuildWindowRects(s.Params.windows, w, h, s.WindowRects);
}

void GenerateStimulus(ExperimentState& s) {
    const ExperimentParameters& p = s.Params;
    s.Stimulus = GenerateStimulus(s.RandomState, p.layout, p.symbolCount, p.symbolSet);
}
