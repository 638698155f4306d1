#pragma once

#include "flow/FlowState.h"
#include "platform/MessageBox.h"
#include "shown/ShownResults.h"
#include "state/ExperimentState.h"

#include <cstdint>
#include <functional>

class TCanvas;

// Drawn over the graph of subjects `first` and `second` (101: none), in the
// same picture, so what the work area holds is what is on screen.
using GraphOverlay =
    std::function<void(TCanvas& canvas, int w, int h, std::uint8_t first, std::uint8_t second)>;

// What the work area shows when it is drawn outside a trial: the preview of
// the parameters as typed, or the results' graph in the states that have it.
class WorkAreaPicture {
public:
    // `shown` gives the results on show, whose shares the graph draws; where
    // none are, the flow's state stands for them.
    WorkAreaPicture(const Panels& panels, const ExperimentState& state,
                    const MessageBox::Handler& message,
                    std::function<const ShownResults*()> shown = {});

    // The work area as the state has it: the results, or the preview.
    void draw();
    // The graph of two subjects; both 101 for the default view of the
    // results, which also puts the graph's panel of the strip in use.
    void showGraph(std::uint8_t first, std::uint8_t second);
    // Whether the work area belongs to results, in which case it has drawn
    // what they show (or, while a group experiment is still running, left
    // the trial's drawing alone).
    bool showResultsInstead();
    // What goes over each graph of curves (none: the graph alone).
    void setGraphOverlay(GraphOverlay overlay) { m_overlay = std::move(overlay); }

private:
    void drawPreview();
    // What the graph draws: the results on show.
    const ExperimentState& drawn() const;

    const Panels& m_panels;
    const ExperimentState& m_state;
    const MessageBox::Handler& m_message;
    std::function<const ShownResults*()> m_shown;
    GraphOverlay m_overlay;
    // While the complaint about the symbol size is on screen: the box is
    // modal but paints still arrive, and each would find the same bad text
    // and complain again on top of it; they draw at the size about to be put back.
    bool m_complaining = false;
};
