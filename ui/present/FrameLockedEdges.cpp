/*
 * Turns an exposure into two queued presentations and follows them until they land or are
 * cancelled. QueueBoth() queues stimulus and blank against the current frame and waits for the
 * onset; BlankLanded() and TakeBlank() then collect the blank. What did not land in time moves to
 * the stray lists, which Settle() waits out. ForgetExposure() has to come before QueueBoth(),
 * which overwrites m_blank without following the one it held.
 */
#include "present/FrameLockedEdges.h"

#include "present/ServerPicture.h"

#include <algorithm>

void FrameLockedEdges::SetPeriod(std::chrono::nanoseconds period) {
    m_period = period;
    ForgetExposure();
}

void FrameLockedEdges::ForgetExposure() {
    // A blank still queued lands all the same.
    if (m_blank && !m_landed)
        m_strayBlanks.push_back(*m_blank);
    m_blank.reset();
    m_landed.reset();
    m_onsetMsc.reset();
    m_blankMsc = 0;
    m_lastLength.reset();
}

// Leaves the onset and the last length alone, so the figures of the last exposure can still be
// read after a reconnection.
void FrameLockedEdges::Forget() {
    m_strayStimuli.clear();
    m_strayBlanks.clear();
    m_blank.reset();
    m_landed.reset();
}

void FrameLockedEdges::cancelStrays() {
    for (const Queued& stray : m_strayStimuli)
        m_queue.Cancel(stray);
    for (const Queued& stray : m_strayBlanks)
        m_queue.Cancel(stray);
    // The current blank is in neither list, so it is cancelled by itself unless it has landed.
    if (m_blank && !m_landed)
        m_queue.Cancel(*m_blank);
    Forget();
}

FrameLockedEdges::Waited FrameLockedEdges::Settle(bool blanksToo, Clock::time_point bound) {
    const auto settle = [&](std::vector<Queued>& strays) {
        // Oldest first; a stray leaves the list only once it has landed, and the first one still
        // out at the bound ends the wait.
        while (!strays.empty()) {
            if (!m_queue.Await(strays.front(), bound))
                return false;
            strays.erase(strays.begin());
        }
        return true;
    };
    // A stimulus given up on goes before anything newer.
    if (settle(m_strayStimuli) && (!blanksToo || settle(m_strayBlanks)))
        return {};
    cancelStrays();
    return {true};
}

FrameLockedEdges::OnsetShown
FrameLockedEdges::QueueBoth(const QWidget& box, const ServerPicture& stimulus,
                            const QRect& stimulusArea, const ServerPicture& blank,
                            const QRect& blankArea, std::int64_t frames, Clock::time_point bound) {
    OnsetShown shown;
    const auto frame = m_queue.CurrentFrame(stimulus.Window(), bound);
    if (!frame) {
        // No frame before the bound means the question itself failed, which is no reason to renew
        // the connection.
        shown.waited.boundReached = Clock::now() >= bound;
        return shown;
    }
    const std::uint64_t onsetTarget = frame->msc + kLeadFrames;
    // With frame 1000 showing and 6 frames asked for, the onset is aimed at 1002 and the blank at
    // 1008. Zero or less counts as one frame, so the two never share a target.
    const std::uint64_t blankTarget =
        onsetTarget + std::uint64_t(std::max<std::int64_t>(frames, 1));
    // Sent together, then checked with one round trip.
    const auto onset = m_queue.Queue(stimulus, box, stimulusArea, onsetTarget);
    const auto end = onset ? m_queue.Queue(blank, box, blankArea, blankTarget) : std::nullopt;
    const bool onsetTaken = onset && m_queue.Taken(*onset);
    const bool endTaken = end && m_queue.Taken(*end);
    if (!onsetTaken || !endTaken) {
        // One edge may be taken without the other; it will still land, so it is followed as a
        // stray.
        if (onsetTaken)
            m_strayStimuli.push_back(*onset);
        if (endTaken)
            m_strayBlanks.push_back(*end);
        shown.how = Onset::NotTaken;
        return shown;
    }
    // At a period of 16.7 ms the onset is due about 33 ms after the frame just read; the first
    // wait ends 100 ms after that, or at the bound if sooner.
    const auto due = frame->ust + std::int64_t(kLeadFrames) * m_period;
    auto presented = m_queue.Await(*onset, std::min(bound, due + kLate));
    if (!presented) {
        // The server still holds it and carries it out when it can; shown
        // another way meanwhile, the stimulus would come twice.
        shown.late = shown.slow = true;
        presented = m_queue.Await(*onset, bound);
        if (!presented) {
            // Both go on the lists first, because cancelStrays() reaches only what is there or in
            // m_blank.
            m_strayStimuli.push_back(*onset);
            m_strayBlanks.push_back(*end);
            cancelStrays();
            shown.how = Onset::GivenUp;
            shown.waited.boundReached = true;
            return shown;
        }
    }
    if (presented->msc > onsetTarget)
        shown.late = true;
    m_onsetMsc = presented->msc;
    m_onsetUst = presented->ust;
    m_blank = *end;
    // Counted from the real onset: aimed at 1002 but landing at 1003, it leaves 5 periods to a
    // blank at 1008. The min() keeps the unsigned difference from wrapping when the onset lands
    // after the blank's target.
    m_blankDue = presented->ust +
                 std::int64_t(blankTarget - std::min(blankTarget, presented->msc)) * m_period;
    shown.how = Onset::Presented;
    return shown;
}

std::optional<FrameLockedEdges::Presented> FrameLockedEdges::BlankLanded() {
    if (m_blank && !m_landed)
        m_landed = m_queue.Landed(*m_blank);
    return m_blank ? m_landed : std::nullopt;
}

FrameLockedEdges::BlankShown FrameLockedEdges::TakeBlank() {
    BlankShown shown;
    if (!m_blank)
        return shown;
    // Taken out before the wait, so a second call finds no blank and returns empty.
    const Queued blank = *std::exchange(m_blank, std::nullopt);
    shown.presented = m_landed ? m_landed : m_queue.Await(blank, m_blankDue + kLate);
    m_landed.reset();
    if (!shown.presented) {
        // Black on black when it lands; only the next stimulus waits for it.
        m_strayBlanks.push_back(blank);
        shown.late = true;
        return shown;
    }
    shown.late = shown.presented->msc > blank.target;
    m_lastLength = shown.presented->ust - m_onsetUst;
    m_blankMsc = shown.presented->msc;
    return shown;
}

void FrameLockedEdges::BlankShownAt(Clock::time_point at) {
    // The length then runs from the server's onset time to the caller's moment; without a
    // presented onset there is none.
    if (m_onsetMsc)
        m_lastLength = at - m_onsetUst;
}
