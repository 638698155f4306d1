#pragma once

#include <cstdint>

class TfmForm;

// The program's own pseudo-random generator: advances state and returns an
// integer in 0..n-1 (0 for n of 0 or 1).
std::uint32_t NextRandom(std::uint32_t& state, std::uint16_t n);
std::uint32_t NextRandom(TfmForm& f, std::uint16_t n);

void BuildWindowRects(TfmForm& f);
void GenerateStimulus(TfmForm& f);
