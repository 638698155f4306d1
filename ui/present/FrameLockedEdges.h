#pragma once

#include "present/PresentQueue.h"

#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QWidget;
class ServerPicture;

// Both edges of a frame-locked exposure, queued at once: the stimulus for a
// refresh a little ahead (kLeadFrames), the blank for that refresh plus the
// exposure's frames, and each edge's moment the one the server reports. A
// program delayed after the onset therefore cannot miss the blank's frame.
//
// A presentation given up on as late is still followed until it lands,
// since the server carries it out all the same: an old picture must not land
// on a newer one. No wait here lasts past the bound its caller gives (at most
// kWaitBound from the start of an edge); where one is reached, whatever is
// still to come is cancelled, and the caller makes its connection anew.
class FrameLockedEdges {
public:
    using Clock = std::chrono::steady_clock;
    using Presented = PresentQueue::Presented;
    using Queued = PresentQueue::Queued;
    static constexpr std::chrono::milliseconds kLate{100};
    static constexpr std::chrono::seconds kWaitBound{3};
    static constexpr std::uint64_t kLeadFrames = 2;

    explicit FrameLockedEdges(PresentQueue& queue) : m_queue(queue) {}

    // The frame period of the series; what was queued of an earlier one is
    // followed as given up on.
    void SetPeriod(std::chrono::nanoseconds period);

    // Whether a wait ran into its bound: what it waited for is cancelled.
    struct Waited {
        bool boundReached = false;
    };
    // Waits for the presentations given up on, stimuli (and blanks too,
    // before an onset) until the bound at most.
    Waited Settle(bool blanksToo, Clock::time_point bound);
    // After the connection was made anew: nothing queued on the old one is
    // followed any more.
    void Forget();

    enum class Onset {
        Presented, // on screen at a frame; the blank is queued
        NoFrame,   // the server did not tell its frame
        NotTaken,  // the server refused the pictures
        GivenUp,   // not presented by the bound: cancelled
    };
    struct OnsetShown {
        Onset how = Onset::NoFrame;
        bool late = false; // after its frame
        bool slow = false; // not within kLate of its frame
        Waited waited;
    };
    // Queues both edges (the areas in the pictures' pixels) and waits for
    // the onset.
    OnsetShown QueueBoth(const QWidget& box, const ServerPicture& stimulus,
                         const QRect& stimulusArea, const ServerPicture& blank,
                         const QRect& blankArea, std::int64_t frames, Clock::time_point bound);

    bool BlankQueued() const { return m_blank.has_value(); }
    // Whether the queued blank has landed, without waiting; kept once it has.
    std::optional<Presented> BlankLanded();
    struct BlankShown {
        std::optional<Presented> presented; // none: given up on, kLate after its due time
        bool late = false;
    };
    // The queued blank as it landed; one given up on is followed from now.
    BlankShown TakeBlank();
    // A blank given up on was shown the timed way at that moment.
    void BlankShownAt(Clock::time_point at);

    // From onset to blank, and their frames, of the last exposure.
    std::optional<std::chrono::nanoseconds> LastLength() const { return m_lastLength; }
    std::pair<std::uint64_t, std::uint64_t> LastFrames() const {
        return {m_onsetMsc.value_or(0), m_blankMsc};
    }
    // Before the next exposure's onset.
    void ForgetExposure();

private:
    void cancelStrays();

    PresentQueue& m_queue;
    std::chrono::nanoseconds m_period{0};
    std::optional<Queued> m_blank;
    Clock::time_point m_blankDue;
    std::optional<Presented> m_landed;
    std::optional<std::uint64_t> m_onsetMsc;
    Clock::time_point m_onsetUst;
    std::uint64_t m_blankMsc = 0;
    std::optional<std::chrono::nanoseconds> m_lastLength;
    // Presentations given up on as late: the server may still carry them out.
    std::vector<Queued> m_strayStimuli;
    std::vector<Queued> m_strayBlanks;
};
