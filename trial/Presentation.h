#pragma once

#include "app/ExperimentState.h"
#include "trial/StimulusLayout.h"

#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class TfmForm;

// A trial: the stimulus drawn in a random window, the exposure, the blank.
void btOk3Click(TfmForm& f);
void DrawStimulus(TfmForm& f, TRect R);
void tmExpTimer(TfmForm& f);

// The times the last few blanks took from the timer's event until they were
// on screen. Their median is how early the exposure timer fires, so that the
// blank, not the event, lands on the deadline; a rare slow one does not count.
struct BlankTimes {
    static constexpr std::size_t kKept = 7;
    std::array<std::chrono::microseconds, kKept> samples{};
    std::size_t count = 0; // samples held, up to kKept
    std::size_t next = 0;  // where the next one goes
};
void AddBlankTime(BlankTimes& times, std::chrono::microseconds took);
std::optional<std::chrono::microseconds> TypicalBlankTime(const BlankTimes& times);

// The timer interval of an exposure step: step ticks of 55 ms, as a 16-bit product.
std::int16_t ExposureInterval(std::int16_t step);
