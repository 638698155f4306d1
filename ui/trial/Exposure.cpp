#include "trial/Exposure.h"

#include "platform/PaintBox.h"
#include "platform/Timer.h"
#include "trial/Presentation.h"

#include <cstdio>

Exposure::Exposure(TPaintBox& box, TTimer& timer, ExperimentState& state)
    : m_box(box), m_timer(timer), m_state(state) {
    m_frames = TargetFrames(ExposureInterval(state.ExposureStep), state.FrameRate);
    box.BeginExposure(m_frames);
}

Exposure::~Exposure() = default;

void Exposure::Started() {
    // The exposure runs from the moment this stimulus was on screen, so no
    // drawing time is taken from it; the timer waits out the interval to a
    // few microseconds (see TTimer) and the blank takes the same way to the
    // screen as the stimulus did. Frame locked, the blank is queued already
    // and the timer's event waits for it.
    m_timer.CountFrom(m_box.LastShown());
    report();
    if (m_box.FrameLocked())
        m_timer.OnAlmostDue = nullptr;
    else
        m_timer.OnAlmostDue = [&box = m_box] { box.ReadyBlank(); };
}

TrueExposure Exposure::End() {
    // The blank ends the exposure, so it goes to the screen before anything
    // else: the whole work area black, as drawing the rectangle (0, 0, W, H)
    // with a black brush gives, prepared ahead and shown in one piece.
    TPaintBox& box = m_box;
    const auto onset = box.LastShown();
    box.Canvas().Brush.Color = clBlack;
    const auto blank = box.ShowBlank();
    const auto presented = box.LastPresentedLength();
    TrueExposure e{
        m_state.ExposureStep, presented ? m_frames : 0,
        std::chrono::duration<double, std::milli>(presented.value_or(blank - onset)).count()};
    const TPaintBox::ExposureAccount& seen = box.ExposureSeen();
    e.outcome = JudgeExposure(e, m_state.FrameRate, {seen.hidden, seen.late, seen.connectionLost});
    report();
    return e;
}

void Exposure::report() {
    TPaintBox& box = m_box;
    const QString why = box.TakeFrameLockFailure();
    if (box.ExposureSeen().connectionLost) {
        m_state.Path = ExposurePath::Timed;
        if (!std::exchange(m_toldConnection, true))
            std::fprintf(stderr, "perception: the X connection for exposures failed; they go "
                                 "on through Qt, timed\n");
        return;
    }
    if (why.isEmpty())
        return;
    m_state.Path = ExposurePath::Timed;
    std::fprintf(stderr, "perception: exposures of this series are timed from now on: %s\n",
                 why.toLocal8Bit().constData());
}
