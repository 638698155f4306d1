#include "flow/WorkAreaPicture.h"

#include "params/Preview.h"
#include "platform/Conversions.h"
#include "results/ResultsGraph.h"

#include <QCoreApplication>

namespace {
const QString kFallbackSize = QStringLiteral("3");
} // namespace

WorkAreaPicture::WorkAreaPicture(const Panels& panels, const ExperimentState& state,
                                 const MessageBox::Handler& message,
                                 std::function<const ShownResults*()> shown)
    : m_panels(panels), m_state(state), m_message(message), m_shown(std::move(shown)) {}

const ExperimentState& WorkAreaPicture::drawn() const {
    const ShownResults* shown = m_shown ? m_shown() : nullptr;
    return shown ? shown->state : m_state;
}

void WorkAreaPicture::draw() {
    if (showResultsInstead())
        return;
    drawPreview();
}

void WorkAreaPicture::drawPreview() {
    const PreviewLook look = m_panels.parameters.preview();
    const std::optional<std::int32_t> size =
        TryStrToInt(m_complaining ? kFallbackSize : look.symbolSize);
    if (!size) {
        m_complaining = true;
        m_message(QCoreApplication::translate("WorkAreaPicture",
                                              "Слабо похоже на целое. Вы не находите?"));
        m_complaining = false;
        // Setting the text raises no change of the box, so this cannot loop.
        m_panels.parameters.setSymbolSize(kFallbackSize);
        draw();
        return;
    }
    m_panels.work.draw([&look, &size](TCanvas& canvas, int w, int h) {
        DrawPreview(canvas, w, h, look.background, look.window, look.symbol, *size);
    });
}

bool WorkAreaPicture::showResultsInstead() {
    const ExperimentState& s = m_state;
    switch (s.Flow) {
    case FlowState::ResultsQuestion:
        // The table covers the work area: nothing drawn there would be seen,
        // and the graph's panels must not come over "Показать график ?".
        return true;
    case FlowState::Graph: {
        // In a larger group the pair last chosen stays on show.
        const auto chosen = [&s](std::uint8_t n) { return n >= 1 && n <= s.SubjectNo; };
        if (s.SubjectNo > 2 && chosen(s.CompareFirst) && chosen(s.CompareSecond))
            showGraph(s.CompareFirst, s.CompareSecond);
        else
            showGraph(kNoSubject, kNoSubject);
        return true;
    }
    case FlowState::GraphResultsQuestion:
    case FlowState::PairChoice:
        showGraph(kNoSubject, kNoSubject);
        return true;
    default:
        // A group experiment that is still running already counts as having
        // results; its panels and the trial's drawing stay as they are.
        return ResultsReady(s.Params.groupForm(), s.SubjectNo);
    }
}

void WorkAreaPicture::showGraph(std::uint8_t first, std::uint8_t second) {
    // Outside a paint (a pair just chosen) the graph reaches the screen whole.
    m_panels.work.drawWhole([this, first, second](TCanvas& canvas, int w, int h) {
        const auto graph = [&](std::uint8_t a, std::uint8_t b) {
            DrawGraph(canvas, w, h, drawn(), a, b, m_shown ? m_shown() : nullptr);
            if (m_overlay)
                m_overlay(canvas, w, h, a, b);
        };
        if (first != kNoSubject || second != kNoSubject) {
            graph(first, second);
            return;
        }
        if (m_state.SubjectNo == 2) {
            graph(1, 2);
            m_panels.strip.show(StripPanel::Graph);
        } else if (m_state.SubjectNo == 1) {
            graph(1, kNoSubject);
            m_panels.strip.show(StripPanel::Graph);
        } else {
            m_panels.strip.show(StripPanel::PairChoice);
            DrawGraphAxes(canvas, w, h);
        }
    });
}
