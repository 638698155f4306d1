#pragma once

#include "platform/PaintBox.h"
#include "present/FrameLockedEdges.h"
#include "present/PresentQueue.h"
#include "present/PresentingConnection.h"
#include "present/ServerPicture.h"
#include "trial/FrameLock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct xcb_connection_t;

// Puts a paint box's timed pictures on screen, apart from the widget, which
// keeps painting and the copy of what is shown. On X11 each picture is held
// by the server as a pixmap on a connection of the presenter's own and put on
// the window with one request (timed), or queued through Present for a
// refresh (frame locked, see FrameLockedEdges); elsewhere the box shows them
// through the toolkit. While it lives the box's ShowAhead(), ShowBlank() and
// ReadyBlank() come here.
class PicturePresenter : public QObject, public TPaintBox::Presenting {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit PicturePresenter(TPaintBox& box, QObject* parent = nullptr);
    ~PicturePresenter() override;
    // The presenter the box has, or one made now that the box owns.
    static PicturePresenter& Of(TPaintBox& box);
    TPaintBox& Box() const { return m_box; }

    // At the start of a series: frame-locked where the window system
    // presents on frames and (unless it is forced) the screen reports its
    // refresh rate, timed otherwise; the rate of a frame-locked series.
    std::pair<ExposurePath, RefreshRate> ChoosePath(ExposurePathRequest request);
    // Whether the server presents on frames for the box's window.
    bool PresentOffered();
    // Frames per second as a fraction, where the screen showing the box reports it.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> ReportedRefresh();
    // The frame period as the window system's frame counter advances.
    std::optional<std::chrono::nanoseconds> MeasureFramePeriod();
    void SetFrameLocked(bool on, std::chrono::nanoseconds framePeriod = {});
    bool FrameLocked() const { return m_frameLocked; }
    // Why frame lock was left, once; empty when it was not.
    QString TakeFrameLockFailure();

    // What the presenter saw of one exposure, from BeginExposure() through
    // the ShowBlank() that ends it.
    struct ExposureAccount {
        bool hidden = false;         // the window could not show an edge to anyone
        bool late = false;           // an edge came after its frame, or was given up on
        bool connectionLost = false; // the connection pictures go through failed meanwhile
        bool onFrames = false;       // its edges were queued on frames
    };
    // Before the exposure's first picture; frame locked, its blank comes
    // that many refreshes after its onset.
    void BeginExposure(std::int64_t frames);
    const ExposureAccount& ExposureSeen() const { return m_account; }
    // The exposure's pictures (DrawAhead on the box for the stimulus).
    Clock::time_point ShowAhead() { return m_box.ShowAhead(); }
    Clock::time_point ShowBlank() { return m_box.ShowBlank(); }
    void ReadyBlank() { m_box.ReadyBlank(); }
    Clock::time_point LastShown() const { return m_box.LastShown(); }
    // From onset to blank as the window system reported them, where both
    // edges of the last exposure were presented on frames; from the onset's
    // frame to the blank shown at once, where that blank was given up on.
    std::optional<std::chrono::nanoseconds> LastPresentedLength() const {
        return m_edges.LastLength();
    }
    // The frame counts of that exposure's onset and blank.
    std::pair<std::uint64_t, std::uint64_t> LastPresentedFrames() const {
        return m_edges.LastFrames();
    }
    // Whether someone looking at the screen can see the box: shown, its
    // window mapped, not minimised, not reported fully covered.
    bool InView();

    // The presenting connection (none off X11) and what it tells.
    xcb_connection_t* Connection() { return m_connection.Get(); }
    bool ConnectionFailed() const { return m_connection.Failed(); }
    bool FullyObscured();
    std::optional<PresentQueue::Presented> CurrentFrame();

    static constexpr std::chrono::milliseconds kFrameLockLate = FrameLockedEdges::kLate;
    static constexpr std::chrono::seconds kWaitBound = FrameLockedEdges::kWaitBound;
    static constexpr std::uint64_t kLeadFrames = FrameLockedEdges::kLeadFrames;

private:
    struct Picture {
        std::unique_ptr<ServerPicture> server;
        bool ready = false; // checked and readied for the next show
        // What differs from the picture on screen, worked out ahead (device
        // pixels), and the on-screen image it was worked out against.
        QRect area;
        qint64 areaAgainst = 0;
    };
    // TPaintBox::Presenting
    Clock::time_point ShowAhead(TPaintBox& box) override;
    Clock::time_point ShowBlank(TPaintBox& box) override;
    void ReadyBlank(TPaintBox& box) override;
    void AheadDrawn(TPaintBox& box) override;
    void BeforeRepaint(TPaintBox& box) override;

    bool canShowByServer() const;
    std::uint32_t window() const;
    // Uploads the image, into a pixmap of its own where a presentation may
    // still read the one it had.
    void prepare(Picture& picture, const QImage& image);
    // A server copy that fits, made or uploaded only where there is none.
    void holdOnServer(Picture& picture, const QImage& image);
    void workOutArea(Picture& picture, const QImage& image, const QImage& after);
    Clock::time_point show(Picture& picture, const QImage& image);
    void shown(Picture& picture, const QImage& image, Clock::time_point at);
    void noteEdge();
    void leaveFrameLock(const QString& why);
    // What the bound on waiting cost: the connection made anew.
    void afterWaiting(const FrameLockedEdges::Waited& waited);
    // A blank that landed while a repaint went to the window may have come
    // before it: looked at once more, after the toolkit's request.
    void recheckLanding();

    TPaintBox& m_box;
    PresentingConnection m_connection;
    PresentQueue m_queue;
    FrameLockedEdges m_edges;
    Picture m_ahead;
    Picture m_blank;
    // Pixmaps a presentation given up on may still read; let go once it has.
    std::vector<std::unique_ptr<ServerPicture>> m_retired;
    bool m_frameLocked = false;
    std::int64_t m_exposureFrames = 1;
    ExposureAccount m_account;
    QString m_frameLockFailure;
    bool m_recheckPosted = false;
};
