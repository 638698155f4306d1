#include "trial/Presentation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "trial/Stimulus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;
using Micro = std::chrono::microseconds;

// The work area is one, and so is the record of how long its blanks take.
BlankTimes blankTimes;

} // namespace

void AddBlankTime(BlankTimes& times, std::chrono::microseconds took) {
    times.samples[times.next] = took;
    times.next = (times.next + 1) % BlankTimes::kKept;
    times.count = std::min(times.count + 1, BlankTimes::kKept);
}

std::optional<std::chrono::microseconds> TypicalBlankTime(const BlankTimes& times) {
    if (times.count == 0)
        return std::nullopt;
    auto held = times.samples;
    const auto end = held.begin() + static_cast<std::ptrdiff_t>(times.count);
    const auto middle = held.begin() + static_cast<std::ptrdiff_t>(times.count / 2);
    std::nth_element(held.begin(), middle, end);
    return *middle;
}

std::int16_t ExposureInterval(std::int16_t step) {
    return static_cast<std::int16_t>(step * kTimerTickMs);
}

void btOk3Click(TfmForm& f) {
    GenerateStimulus(f);
    const auto k =
        static_cast<int>(NextRandom(f, static_cast<std::uint16_t>(f.state.WindowCount))) + 1;
    DrawStimulus(f, f.state.WindowRects[static_cast<std::size_t>(k)]);
    f.tmExp->CountFrom(f.pbGraph->LastBatchSent());
    // Until a blank has been timed, the stimulus's own way to the screen is
    // the best guess of how long the blank's takes.
    f.tmExp->setLead(
        TypicalBlankTime(blankTimes)
            .value_or(std::chrono::duration_cast<Micro>(f.pbGraph->LastBatchFlushTime())));
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);
    // The exposure runs from the moment the stimulus was on screen (drawn,
    // flushed and synced with the window system in one piece), so no painting
    // time is taken from it. The timer is a precise one that wakes a little
    // early and waits out the rest on a steady clock, because the event loop's
    // timers are only good to a millisecond; it fires early by the time the
    // blank needs to reach the screen, so the exposure, from flush to flush,
    // lasts what the interval says.
    f.tmExp->setInterval(ExposureInterval(f.state.ExposureStep));
    f.tmExp->setEnabled(true);
}

void DrawStimulus(TfmForm& f, TRect R) {
    TPaintBox& box = *f.pbGraph;
    TCanvas& canvas = box.Canvas();
    // Everything below reaches the screen at once when the batch ends, so the
    // subject never sees a half-drawn stimulus.
    const TPaintBox::FlushBatch batch(box);
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, box.Width(), box.Height());
    canvas.Brush.Color = f.cgCv1.Color;
    canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
    canvas.Brush.Color = f.cgCv2.Color;
    canvas.Font = SymbolFont(f);

    const auto lines = LayoutStimulus(
        SymbolLayout(f), f.state.Stimulus.view(), R,
        [&](const QString& t) { return canvas.TextWidth(t); },
        [&](const QString& t) { return canvas.TextHeight(t); });
    for (const StimulusLine& line : lines)
        canvas.TextOut(line.x, line.y, line.text);
}

void tmExpTimer(TfmForm& f) {
    const auto fired = Clock::now();
    f.tmExp->setEnabled(false);
    {
        // The blank ends the exposure, so it goes to the screen before anything else.
        const TPaintBox::FlushBatch batch(*f.pbGraph);
        f.pbGraph->Canvas().Brush.Color = clBlack;
        f.pbGraph->Canvas().Rectangle(0, 0, f.pbGraph->Width(), f.pbGraph->Height());
    }
    AddBlankTime(blankTimes, std::chrono::duration_cast<Micro>(f.pbGraph->LastBatchSent() - fired));
    EnterState(f, FlowState::Answer);
}
