#pragma once

#include "state/ExperimentState.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

// One line of a stimulus as it is written into its window.
struct StimulusLine {
    QString text;
    int x = 0;
    int y = 0;
    bool operator==(const StimulusLine&) const = default;
};

using TextMeasure = std::function<int(const QString&)>;

// x of a line textWidth pixels wide, centred in R on its own width; the
// division truncates toward zero, so a line wider than R spills evenly.
int StimulusLineX(TRect R, int textWidth);

// The lines of a stimulus, top to bottom, placed in R for a layout, measured
// with the current font's width and height.
std::vector<StimulusLine> LayoutStimulus(LayoutKind layout, std::string_view stimulus, TRect R,
                                         const TextMeasure& width, const TextMeasure& height);
