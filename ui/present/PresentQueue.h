#pragma once

#include <QRect>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;
class PresentingConnection;
class ServerPicture;
struct xcb_connection_t;

// Frame-locked showing through the X Present extension, for one window on the
// presenting connection: the server puts a picture on screen whole, at one
// refresh, and reports when. Each queue keeps the completions it has read
// (with both edges of an exposure queued at once, either may come first) and
// which pixmaps a presentation still reads.
class PresentQueue {
public:
    using Clock = std::chrono::steady_clock;
    explicit PresentQueue(PresentingConnection& connection) : m_connection(connection) {}
    ~PresentQueue();
    PresentQueue(const PresentQueue&) = delete;
    PresentQueue& operator=(const PresentQueue&) = delete;

    struct Presented {
        std::uint64_t msc = 0; // the frame counter
        Clock::time_point ust; // when it reached the screen (the server's monotonic clock)
    };
    struct Queued {
        std::uint32_t serial = 0;
        unsigned int request = 0;
        std::uint64_t target = 0; // the frame it was queued for
        std::uint32_t window = 0;
        std::uint32_t pixmap = 0;
    };

    // Lets go of what the queue holds on its connection, before that is
    // dropped and made anew.
    void Release();
    // Whether the server presents on frames (Present, with XFixes for its regions).
    bool Offered();
    // Queues the area (in the picture's pixels) of the picture, where the
    // widget is in view, for frame targetMsc (0 for the next one) and returns
    // at once, before the server has seen it; nothing where it cannot be sent.
    std::optional<Queued> Queue(const ServerPicture& picture, const QWidget& widget,
                                const QRect& area, std::uint64_t targetMsc);
    // Whether the server took a queued presentation; the first asked waits
    // for one round trip, which answers for every one queued before it too.
    bool Taken(const Queued& queued);
    // Waits until the presentation has reached the screen, giving up at the
    // moment given (one already past: only looks whether it has).
    std::optional<Presented> Await(const Queued& queued, Clock::time_point giveUp);
    // Whether it has reached the screen, at once, after one round trip that
    // brings in every completion the server has sent.
    std::optional<Presented> Landed(const Queued& queued);
    // Puts a presentation of nothing in the place of one not yet carried out,
    // at its frame: the server then drops it and it never lands (a dropped
    // connection would not stop it).
    void Cancel(const Queued& queued);
    // Whether a presentation queued of this pixmap may still read it.
    bool Reading(std::uint32_t pixmap);

    // The frame the window's screen showed last, and when; at once, or
    // nothing by the moment given.
    std::optional<Presented> CurrentFrame(std::uint32_t window, Clock::time_point giveUp);
    // The frame period as the server's own frame counter advances, over a
    // few frames, waiting for none of them past the moment given.
    std::optional<std::chrono::nanoseconds> MeasureFramePeriod(std::uint32_t window,
                                                               Clock::time_point giveUp);

private:
    struct Completion {
        std::uint32_t serial = 0;
        std::uint8_t kind = 0;
        std::uint64_t msc = 0;
        std::uint64_t ust = 0;
    };
    struct Reader {
        std::uint32_t pixmap = 0;
        std::uint32_t serial = 0;
    };
    // The connection, with what this queue holds forgotten where it was made anew.
    xcb_connection_t* connection();
    bool ready(std::uint32_t window);
    void takeEvents();
    std::optional<Completion> await(std::uint32_t serial, std::uint8_t kind,
                                    Clock::time_point giveUp);
    std::optional<Presented> notifyAt(std::uint32_t window, std::uint64_t target,
                                      std::uint64_t divisor, Clock::time_point giveUp);

    PresentingConnection& m_connection;
    std::uint64_t m_generation = 0; // of the connection the rest was made on
    std::optional<bool> m_offered;
    std::uint32_t m_window = 0;
    struct xcb_special_event* m_events = nullptr;
    std::uint32_t m_serial = 0;
    std::vector<Completion> m_completions;
    std::vector<Reader> m_readers;
};
