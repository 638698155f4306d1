/*
 * Draws made through the form go to the overload on a bare state, with the form's RandomState
 * passed by reference.
 */
#include "trial/Stimulus.h"

#include "app/TfmForm.h"

std::uint32_t NextRandom(std::uint32_t& state, std::uint16_t n) {
    Q_UNUSED(state);
    Q_UNUSED(n);
    return 0;
}

std::uint32_t NextRandom(TfmForm& f, std::uint16_t n) {
    return NextRandom(f.state.RandomState, n);
}

void BuildWindowRects(TfmForm& f) {
    Q_UNUSED(f);
}

void GenerateStimulus(TfmForm& f) {
    Q_UNUSED(f);
}
