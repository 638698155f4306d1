#pragma once

#include "state/ExperimentState.h"

#include <array>
#include <cstdint>

// The program's own pseudo-random generator: advances state and returns an
// integer in 0..n-1 (0 for n of 0 or 1).
std::uint32_t NextRandom(std::uint32_t& state, std::uint16_t n);

// Window boxes 1..5 in check-box order: upper left, upper right, centre,
// lower left, lower right, for a work area of width w and height h.
TRect WindowRect(int box, int w, int h);

// The number (1..5) of the window box whose window is the entry-th chosen
// one (entries count from 1 in check-box order, as the windows of a series
// are numbered); 0 where there is none.
std::int32_t WindowPlace(const std::array<bool, kMaxWindows>& checked, std::int32_t entry);

// Fills rects[1..count] with the windows of the checked boxes (checked[0] is
// box 1) and returns count; entries above count keep what they held.
std::int16_t BuildWindowRects(const std::array<bool, kMaxWindows>& checked, int w, int h,
                              std::array<TRect, kMaxWindows + 1>& rects);

// A new stimulus for the layout, the symbol count (read only for rows and
// columns) and the symbol set.
ShortString<9> GenerateStimulus(std::uint32_t& state, LayoutKind layout, std::int32_t symbolCount,
                                SymbolSetKind symbolSet);
