#include "trial/StimulusGenerator.h"

#include "params/ParameterRules.h"
#include "platform/Conversions.h"

#include <algorithm>

std::uint32_t NextRandom(std::uint32_t& state, std::uint16_t n) {
    state = state * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{state} * n) >> 32);
}

namespace {
std::int16_t half(int v) {
    return static_cast<std::int16_t>(Round(v / 2.0));
}
std::int16_t quarter(int v) {
    return static_cast<std::int16_t>(Round(v / 4.0));
}
// The paint box's size is a 16-bit quantity and so is three times it.
std::int16_t threeTimes(int v) {
    return static_cast<std::int16_t>(3 * static_cast<std::int16_t>(v));
}
} // namespace

std::int32_t WindowPlace(const std::array<bool, kMaxWindows>& checked, std::int32_t entry) {
    std::int32_t chosen = 0;
    for (std::size_t box = 0; box < checked.size(); ++box)
        if (checked[box] && ++chosen == entry)
            return static_cast<std::int32_t>(box) + 1;
    return 0;
}

TRect WindowRect(int box, int w, int h) {
    const auto W = static_cast<std::int16_t>(w);
    const auto H = static_cast<std::int16_t>(h);
    switch (box) {
    case 1:
        return {0, 0, half(W), half(H)};
    case 2:
        return {half(W), 0, W, half(H)};
    case 3:
        return {quarter(W), quarter(H), quarter(threeTimes(W)), quarter(threeTimes(H))};
    case 4:
        return {0, half(H), half(W), H};
    case 5:
        return {half(W), half(H), W, H};
    default:
        return {};
    }
}

std::int16_t BuildWindowRects(const std::array<bool, kMaxWindows>& checked, int w, int h,
                              std::array<TRect, kMaxWindows + 1>& rects) {
    std::int16_t count = 0;
    while (const std::int32_t box = WindowPlace(checked, count + 1)) {
        ++count;
        rects[std::size_t(count)] = WindowRect(box, w, h);
    }
    return count;
}

ShortString<9> GenerateStimulus(std::uint32_t& state, LayoutKind layout, std::int32_t symbolCount,
                                SymbolSetKind symbolSet) {
    ShortString<9> stimulus;
    // Appending beyond the capacity changes nothing, so a huge count need not
    // be run through.
    const std::int32_t appended =
        std::clamp<std::int32_t>(StimulusLength(layout, symbolCount), 0, 9);
    for (std::int32_t i = 0; i < appended; ++i)
        stimulus += '#';

    for (std::size_t position = 1; position <= stimulus.length(); ++position) {
        std::uint32_t code = 0;
        switch (symbolSet) {
        case SymbolSetKind::Digits:
            code = NextRandom(state, 10) + 48;
            break;
        case SymbolSetKind::Letters:
            code = NextRandom(state, 26) + 65;
            break;
        case SymbolSetKind::DigitsAndLetters:
            // The seven signs between 9 and A are drawn again.
            do
                code = NextRandom(state, 43) + 48;
            while (code >= 58 && code <= 64);
            break;
        case SymbolSetKind::AllSymbols:
            code = NextRandom(state, 66) + 33;
            break;
        }
        stimulus[position] = static_cast<char>(code);
    }
    return stimulus;
}
