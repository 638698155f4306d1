#include "trial/Presentation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "platform/ThreadPriority.h"
#include "results/Journal.h"
#include "trial/Stimulus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {
ExposurePathRequest pathRequest = ExposurePathRequest::Automatic;

// The whole frames the current step's exposure lasts on a frame-locked screen.
std::int64_t exposureFrames(const TfmForm& f) {
    return TargetFrames(ExposureInterval(f.state.ExposureStep), f.state.FrameRate);
}

// The operator's window shows nothing of this; the log says it once.
void reportFrameLockFailure(TfmForm& f) {
    const QString why = f.pbGraph->TakeFrameLockFailure();
    if (why.isEmpty())
        return;
    f.state.Path = ExposurePath::Timed;
    std::fprintf(stderr, "perception: exposures of this series are timed from now on: %s\n",
                 why.toLocal8Bit().constData());
}
} // namespace

void SetExposurePathRequest(ExposurePathRequest request) {
    pathRequest = request;
}

void ChooseExposurePath(TfmForm& f) {
    TPaintBox& box = *f.pbGraph;
    ExperimentState& s = f.state;
    s.Exposures.clear();
    const bool offered = pathRequest != ExposurePathRequest::Timed && box.PresentOffered();
    std::optional<RefreshRate> rate;
    if (offered)
        if (const auto reported = box.ReportedRefresh())
            rate = RefreshRate{reported->first, reported->second};
    s.Path = ChooseExposurePath(pathRequest, offered, rate);
    if (s.Path == ExposurePath::FrameLocked && !rate) {
        // Forced without a reported rate: the frame counter tells it.
        if (const auto period = box.MeasureFramePeriod())
            rate = RefreshRate{1'000'000'000, std::uint64_t(period->count())};
        else
            s.Path = ExposurePath::Timed;
    }
    s.FrameRate = s.Path == ExposurePath::FrameLocked ? *rate : RefreshRate{};
    box.SetFrameLocked(s.Path == ExposurePath::FrameLocked,
                       std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::duration<double, std::milli>(s.FrameRate.periodMs())));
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
    // Until its blank is on screen, nothing else of the machine comes first.
    ThreadPriority::Raise();
    DrawStimulus(f, f.state.WindowRects[static_cast<std::size_t>(k)]);
    // The exposure runs from the moment this stimulus was on screen, so no
    // drawing time is taken from it; the timer waits out the interval to a
    // few microseconds (see TTimer) and the blank takes the same way to the
    // screen as the stimulus did.
    f.tmExp->CountFrom(f.pbGraph->LastShown());
    // On a screen's frames the blank is queued for the frame nearest to the
    // end of the exposure, and the timer's event waits for it.
    if (f.pbGraph->FrameLocked())
        f.pbGraph->QueueBlankAfterFrames(exposureFrames(f));
    reportFrameLockFailure(f);
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);
    if (f.pbGraph->FrameLocked())
        f.tmExp->OnAlmostDue = nullptr;
    else
        f.tmExp->OnAlmostDue = [&f] { f.pbGraph->ReadyBlank(); };
    f.tmExp->setInterval(ExposureInterval(f.state.ExposureStep));
    f.tmExp->setEnabled(true);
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
    // The blank ends the exposure, so it goes to the screen before anything
    // else: the whole work area black, as drawing the rectangle (0, 0, W, H)
    // with a black brush gives, prepared ahead and shown in one piece.
    TPaintBox& box = *f.pbGraph;
    const auto onset = box.LastShown();
    box.Canvas().Brush.Color = clBlack;
    const auto blank = box.ShowBlank();
    ThreadPriority::Restore();
    const auto presented = box.LastPresentedLength();
    f.state.Exposures.push_back(
        {f.state.ExposureStep, presented ? exposureFrames(f) : 0,
         std::chrono::duration<double, std::milli>(presented.value_or(blank - onset)).count()});
    reportFrameLockFailure(f);
    EnterState(f, FlowState::Answer);
}
