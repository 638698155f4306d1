#include "trial/Presentation.h"

#include "app/TfmForm.h"
#include "platform/Conversions.h"
#include "platform/ThreadPriority.h"
#include "trial/Stimulus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

QString symbols(std::string_view stimulus, std::initializer_list<std::size_t> positions) {
    QString text;
    for (std::size_t i : positions)
        if (i >= 1 && i <= stimulus.size())
            text += QChar::fromLatin1(stimulus[i - 1]);
    return text;
}

} // namespace

int StimulusLineX(TRect R, int textWidth) {
    return (R.Right - R.Left - textWidth) / 2 + R.Left;
}

std::vector<StimulusLine> LayoutStimulus(const QString& layout, std::string_view stimulus, TRect R,
                                         const TextMeasure& width, const TextMeasure& height) {
    const double mid = (R.Bottom - R.Top) / 2.0;
    // A block of lines centred on the middle of the window: k lines of height
    // above the line's top edge.
    const auto stacked = [&](const QString& text, double k) {
        const int y = R.Top + static_cast<int>(Round(mid - height(text) * k));
        return StimulusLine{text, StimulusLineX(R, width(text)), y};
    };
    std::vector<StimulusLine> lines;
    if (layout == u"Строка") {
        const QString text = QString::fromLatin1(stimulus.data(), qsizetype(stimulus.size()));
        const int y = (R.Bottom - R.Top - height(text)) / 2 + R.Top;
        lines.push_back({text, StimulusLineX(R, width(text)), y});
    } else if (layout == u"Столбец") {
        const std::size_t n = stimulus.size();
        for (std::size_t i = 1; i <= n; ++i)
            lines.push_back(stacked(symbols(stimulus, {i}), n / 2.0 - double(i) + 1));
    } else if (layout == u"Крест") {
        lines.push_back(stacked(symbols(stimulus, {1}), 1.5));
        lines.push_back(stacked(symbols(stimulus, {2, 3, 4}), 0.5));
        lines.push_back(stacked(symbols(stimulus, {5}), -0.5));
    } else {
        lines.push_back(stacked(symbols(stimulus, {1, 2}), 1));
        lines.push_back(stacked(symbols(stimulus, {3, 4}), 0));
    }
    return lines;
}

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
        canvas.Font.Name = QStringLiteral("Courier");
        canvas.Font.Color = f.cgCv3.Color;
        canvas.Font.Bold = true;
        canvas.Font.Size = 4LL * StrToInt(f.cbPaEx1->currentText()) + 5;

        const auto lines = LayoutStimulus(
            f.cbPaEx6->currentText(), f.state.Stimulus.view(), R,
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
    f.gbMenu3->setVisible(false);
    f.gbMenu5->setVisible(true);
    f.edMenu5->setFocus();
}
