#include "trial/Presentation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "present/PicturePresenter.h"
#include "results/Journal.h"
#include "trial/Exposure.h"
#include "trial/Stimulus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <tuple>

namespace {
ExposurePathRequest pathRequest = ExposurePathRequest::Automatic;
std::function<void()> faultInExposure;
} // namespace

void SetExposurePathRequest(ExposurePathRequest request) {
    pathRequest = request;
}

void ChooseExposurePath(TfmForm& f) {
    ExperimentState& s = f.state;
    s.Exposures.clear();
    std::tie(s.Path, s.FrameRate) = PicturePresenter::Of(*f.pbGraph).ChoosePath(pathRequest);
}

void ReportMissedFrames(const TfmForm& f) {
    if (f.state.Path != ExposurePath::FrameLocked)
        return;
    if (const auto line = MissedFrameReport(f.state.Exposures, f.state.FrameRate))
        std::fprintf(stderr, "%s\n", line->c_str());
}

std::int16_t ExposureInterval(std::int16_t step) {
    return static_cast<std::int16_t>(step * kTimerTickMs);
}

void btOk3Click(TfmForm& f) {
    GenerateStimulus(f);
    const auto k =
        static_cast<int>(NextRandom(f, static_cast<std::uint16_t>(f.state.WindowCount))) + 1;
    f.state.WindowNo = static_cast<std::int16_t>(k);
    // Files are made before the exposure, never during it.
    JournalTrialStarts(f);
    // Until its blank is on screen, the exposure has the thread's priority
    // raised; it is the window's only once it has started.
    auto exposure = std::make_unique<Exposure>(PicturePresenter::Of(*f.pbGraph), *f.tmExp, f.state,
                                               ExposureSeams{faultInExposure});
    DrawStimulus(f, f.state.WindowRects[static_cast<std::size_t>(k)]);
    exposure->Started();
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);
    f.tmExp->setInterval(ExposureInterval(f.state.ExposureStep));
    f.tmExp->setEnabled(true);
    f.exposure = std::move(exposure);
}

bool ExposureRunning(const TfmForm& f) {
    return f.exposure != nullptr;
}

void SetFaultInExposure(std::function<void()> fault) {
    faultInExposure = std::move(fault);
}

void DrawStimulus(TfmForm& f, TRect R) {
    TPaintBox& box = *f.pbGraph;
    TCanvas& canvas = box.Canvas();
    {
        // Drawn off screen and shown whole, so the subject never sees a
        // half-drawn stimulus and its onset is one known moment.
        const TPaintBox::DrawAhead ahead(box);
        canvas.Brush.Color = clBlack;
        canvas.Rectangle(0, 0, box.Width(), box.Height());
        const ExperimentParameters& p = f.state.Params;
        canvas.Brush.Color = ColourOf(p.backgroundColour);
        canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        canvas.Brush.Color = ColourOf(p.windowColour);
        canvas.Font = SymbolFont(p);

        const auto lines = LayoutStimulus(
            p.layout, f.state.Stimulus.view(), R,
            [&](const QString& t) { return canvas.TextWidth(t); },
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

void tmExpTimer(TfmForm& f) {
    f.tmExp->setEnabled(false);
    // Whatever happens from here, the exposure ends with this event. A timer
    // driven on its own, with no trial started, still blanks as one would.
    std::unique_ptr<Exposure> exposure = std::move(f.exposure);
    if (!exposure)
        exposure = std::make_unique<Exposure>(PicturePresenter::Of(*f.pbGraph), *f.tmExp, f.state);
    f.state.Exposures.push_back(exposure->End());
    exposure.reset();
    EnterState(f, FlowState::Answer);
}
