#include "trial/Exposure.h"

#include "platform/Timer.h"
#include "present/PicturePresenter.h"
#include "trial/Presentation.h"

#include <cstdio>

Exposure::Exposure(PicturePresenter& presenter, TTimer& timer, ExperimentState& state,
                   ExposureSeams seams)
    : m_presenter(presenter), m_timer(timer), m_state(state), m_seams(std::move(seams)) {
    if (m_seams.raisePriority)
        m_raised.emplace();
    m_frames = TargetFrames(ExposureInterval(state.ExposureStep), state.FrameRate);
    presenter.BeginExposure(m_frames);
}

Exposure::~Exposure() = default;

void Exposure::Started() {
    // The exposure runs from the moment this stimulus was on screen, so no
    // drawing time is taken from it; the timer waits out the interval to a
    // few microseconds (see TTimer) and the blank takes the same way to the
    // screen as the stimulus did. Frame locked, the blank is queued already
    // and the timer's event waits for it.
    m_timer.CountFrom(m_presenter.LastShown());
    report();
    if (m_presenter.FrameLocked())
        m_timer.OnAlmostDue = nullptr;
    else
        m_timer.OnAlmostDue = [&presenter = m_presenter] { presenter.ReadyBlank(); };
    if (m_seams.afterOnset)
        m_seams.afterOnset();
}

TrueExposure Exposure::End() {
    // The blank ends the exposure, so it goes to the screen before anything
    // else: the whole work area black, as drawing the rectangle (0, 0, W, H)
    // with a black brush gives, prepared ahead and shown in one piece.
    PicturePresenter& presenter = m_presenter;
    const auto onset = presenter.LastShown();
    presenter.Box().Canvas().Brush.Color = clBlack;
    const auto blank = presenter.ShowBlank();
    const PicturePresenter::ExposureAccount& seen = presenter.ExposureSeen();
    const auto presented = presenter.LastPresentedLength();
    // Frame locked, the length is the window system's, also for a blank
    // given up on (then late): the exposure was queued on frames all the same.
    const bool onFrames = seen.onFrames && presented;
    TrueExposure e{
        m_state.ExposureStep, onFrames ? m_frames : 0,
        std::chrono::duration<double, std::milli>(onFrames ? *presented : blank - onset).count()};
    e.outcome = JudgeExposure(e, m_state.FrameRate, {seen.hidden, seen.late, seen.connectionLost});
    report();
    return e;
}

void Exposure::report() {
    PicturePresenter& presenter = m_presenter;
    const QString why = presenter.TakeFrameLockFailure();
    if (presenter.ExposureSeen().connectionLost) {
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
