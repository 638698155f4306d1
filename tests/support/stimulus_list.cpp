// The first stimuli of a run with the default symbols (digits, 2x2 matrix)
// and one window, one per line, in the order the trials show them: each
// trial draws its stimulus, then its window. For scripts that answer right.
//
//   stimulus_list COUNT
#include "trial/StimulusGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 0;
    std::uint32_t state = 0;
    for (int i = 0; i < count; ++i) {
        const auto stimulus = GenerateStimulus(state, LayoutKind::Matrix, 1, SymbolSetKind::Digits);
        NextRandom(state, 1);
        std::printf("%s\n", stimulus.str().c_str());
    }
    return 0;
}
