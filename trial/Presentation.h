#pragma once

#include "app/ExperimentState.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class TfmForm;

// A trial: the stimulus drawn in a random window, the exposure, the blank.
void btOk3Click(TfmForm& f);
void DrawStimulus(TfmForm& f, TRect R);
void tmExpTimer(TfmForm& f);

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

// The lines of a stimulus, top to bottom, placed in R for a layout ("Строка",
// "Столбец", "Крест"; any other text is the matrix), measured with the
// current font's width and height.
std::vector<StimulusLine> LayoutStimulus(const QString& layout, std::string_view stimulus, TRect R,
                                         const TextMeasure& width, const TextMeasure& height);

// The timer interval of an exposure step: step ticks of 55 ms, as a 16-bit product.
std::int16_t ExposureInterval(std::int16_t step);
