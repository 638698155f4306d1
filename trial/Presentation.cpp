#include "trial/Presentation.h"

#include "app/TfmForm.h"
#include "flow/FlowState.h"
#include "params/Parameters.h"
#include "platform/ThreadPriority.h"
#include "trial/Stimulus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

std::int16_t ExposureInterval(std::int16_t step) {
    return static_cast<std::int16_t>(step * kTimerTickMs);
}

void btOk3Click(TfmForm& f) {
    GenerateStimulus(f);
    const auto k =
        static_cast<int>(NextRandom(f, static_cast<std::uint16_t>(f.state.WindowCount))) + 1;
    // Until its blank is on screen, nothing else of the machine comes first.
    ThreadPriority::Raise();
    DrawStimulus(f, f.state.WindowRects[static_cast<std::size_t>(k)]);
    // The exposure runs from the moment this stimulus was on screen, so no
    // drawing time is taken from it; the timer waits out the interval to a
    // few microseconds (see TTimer) and the blank takes the same way to the
    // screen as the stimulus did.
    f.tmExp->CountFrom(f.pbGraph->LastShown());
    f.btOk3->setEnabled(false);
    f.btClose3->setEnabled(false);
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
    f.pbGraph->Canvas().Brush.Color = clBlack;
    f.pbGraph->ShowBlank();
    ThreadPriority::Restore();
    EnterState(f, FlowState::Answer);
}
