#include "trial/Presentation.h"

#include "params/ParameterRules.h"
#include "params/Parameters.h"
#include "platform/PaintBox.h"
#include "present/PicturePresenter.h"

#include <cstdio>
#include <tuple>

void ChooseExposurePath(PicturePresenter& presenter, ExperimentState& s,
                        ExposurePathRequest request) {
    s.Exposures.clear();
    std::tie(s.Path, s.FrameRate) = presenter.ChoosePath(request);
}

void ReportMissedFrames(const ExperimentState& s) {
    if (s.Path != ExposurePath::FrameLocked)
        return;
    if (const auto line = MissedFrameReport(s.Exposures, s.FrameRate))
        std::fprintf(stderr, "%s\n", line->c_str());
}

std::int16_t ExposureInterval(std::int16_t step) {
    return static_cast<std::int16_t>(ExposureMsOf(step));
}

void DrawStimulus(TPaintBox& box, const ExperimentState& s, TRect R) {
    TCanvas& canvas = box.Canvas();
    {
        // Drawn off screen and shown whole, so the subject never sees a
        // half-drawn stimulus and its onset is one known moment.
        const TPaintBox::DrawAhead ahead(box);
        canvas.Brush.Color = clBlack;
        canvas.Rectangle(0, 0, box.Width(), box.Height());
        const ExperimentParameters& p = s.Params;
        canvas.Brush.Color = ColourOf(p.backgroundColour);
        canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        canvas.Brush.Color = ColourOf(p.windowColour);
        canvas.Font = SymbolFont(p);

        const auto lines = LayoutStimulus(
            p.layout, s.Stimulus.view(), R, [&](const QString& t) { return canvas.TextWidth(t); },
            [&](const QString& t) { return canvas.TextHeight(t); });
        for (const StimulusLine& line : lines)
            canvas.TextOut(line.x, line.y, line.text);
    }
    // The black rectangle first, as the stimulus is drawn; then the window
    // and its symbols in one piece. The blank that ends the exposure then
    // covers exactly what the onset changed, in the same kind of request.
    box.ShowBlank();
    box.ShowAhead();
}
