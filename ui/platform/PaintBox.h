#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ServerPicture;

// The smallest rectangle holding every pixel in which two images differ (in
// pixels of the second; all of it if their sizes differ, empty if none).
QRect DifferingArea(const QImage& a, const QImage& b);

// A paint box whose canvas draws into an image at the screen's pixel ratio.
// Drawing outside a paint is flushed to the window system at once, so what a
// handler draws is on screen when the handler returns to its next step. A
// repaint the window system asks for (exposure, uncovering) runs OnPaint first,
// with the canvas given the paint box's own font and colour, then shows the image.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override;

    int Width() const { return width(); }
    int Height() const { return height(); }
    // Sized to the box even before it is first shown (a hidden widget's resize
    // event waits until then), so drawing at creation is not clipped.
    TCanvas& Canvas() {
        ensureImage();
        return m_canvas;
    }

    // The paint box's own font and colour, given to the canvas at every paint.
    TFont PaintFont;
    QColor Color = clBtnFace;

    std::function<void()> OnPaint;

    // The drawing as the canvas left it (device pixels, with its pixel ratio).
    const QImage& image() const { return m_image; }
    bool inPaintHandler() const { return m_inPaintHandler; }

    // Holds back the flushes of the drawing done while it lives; when the last
    // one ends, everything drawn goes to the window system in one repaint and
    // the window system is synced, so the picture is on screen, whole, when
    // the batch has ended. For pictures whose timing matters.
    class FlushBatch {
    public:
        explicit FlushBatch(TPaintBox& box);
        ~FlushBatch();
        FlushBatch(const FlushBatch&) = delete;
        FlushBatch& operator=(const FlushBatch&) = delete;

    private:
        TPaintBox& m_box;
    };

    // Pictures whose moment on screen matters, such as an exposure's two edges.
    // Each is drawn ahead, off screen, and put on the window with one request
    // of the same kind, followed by a round trip: on X11 a server pixmap copied
    // onto the window, elsewhere a repaint through the toolkit that behaves the
    // same but for timing. The moment a picture is there is when that returns;
    // afterwards the box's image holds it, so a later repaint shows the same.
    using Clock = std::chrono::steady_clock;

    // While it lives, the canvas draws into the next picture (starting from
    // what the box holds) and nothing reaches the screen.
    class DrawAhead {
    public:
        explicit DrawAhead(TPaintBox& box);
        ~DrawAhead();
        DrawAhead(const DrawAhead&) = delete;
        DrawAhead& operator=(const DrawAhead&) = delete;

    private:
        TPaintBox& m_box;
    };
    // Shows what was last drawn ahead; the moment it is on screen. Frame
    // locked (below), it appears at the next refresh.
    Clock::time_point ShowAhead();
    // Shows the whole box black, a picture prepared once for the box's size.
    Clock::time_point ShowBlank();
    // For a ShowBlank() due in a moment: everything it checks and works out
    // is done now, so that it only has to send the picture.
    void ReadyBlank();
    // When the last of these pictures was on screen; also when the box was
    // hidden and nothing could be shown (the moment it was asked for).
    Clock::time_point LastShown() const { return m_lastShown; }
    // Whether the last one went to the X server in one request.
    bool LastShownByServer() const { return m_lastShownByServer; }
    // When that request was written to the X server, before its round trip.
    Clock::time_point LastSent() const { return m_lastSent; }

    // Frame-locked pictures, where the window system presents on frame
    // boundaries: both edges of an exposure are queued at once, the picture
    // drawn ahead for a refresh a little ahead (kLeadFrames) and the blank for
    // that refresh plus the exposure's frames, and each edge's moment is the
    // one the window system reports. Whatever fails or comes late (more than
    // kFrameLockLate after its frame) leaves frame lock, says why once, and
    // the pictures go the timed way again; a presentation given up on as late
    // is still followed until it lands (up to kFollowLate), since the server
    // carries it out all the same.
    bool PresentOffered() const;
    // Frames per second as a fraction, where the screen showing the box reports it.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> ReportedRefresh() const;
    // The frame period as the window system's frame counter advances.
    std::optional<std::chrono::nanoseconds> MeasureFramePeriod() const;
    void SetFrameLocked(bool on, std::chrono::nanoseconds framePeriod = {});
    bool FrameLocked() const { return m_frameLocked; }
    // From onset to blank as the window system reported them, where both
    // edges of the last exposure were presented on frames.
    std::optional<std::chrono::nanoseconds> LastPresentedLength() const;
    // The frame counts of that exposure's onset and blank.
    std::pair<std::uint64_t, std::uint64_t> LastPresentedFrames() const {
        return {m_onsetMsc.value_or(0), m_blankMsc};
    }
    // Why frame lock was left, once; empty when it was not.
    QString TakeFrameLockFailure();
    static constexpr std::chrono::milliseconds kFrameLockLate{100};
    static constexpr std::chrono::seconds kFollowLate{3};
    static constexpr std::uint64_t kLeadFrames = 2;

    // What the box saw of one exposure, from BeginExposure() through the
    // ShowBlank() that ends it.
    struct ExposureAccount {
        bool hidden = false;         // the window could not show an edge to anyone
        bool late = false;           // an edge came after its frame, or was given up on
        bool connectionLost = false; // the connection pictures go through failed meanwhile
    };
    // Before the exposure's first picture; frame locked, its blank comes
    // that many refreshes after its onset.
    void BeginExposure(std::int64_t frames);
    const ExposureAccount& ExposureSeen() const { return m_account; }
    // Whether someone looking at the screen can see the box: shown, its
    // window mapped, not minimised, not reported fully covered.
    bool InView() const;

protected:
protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Picture {
        QImage image;
        std::unique_ptr<ServerPicture> server;
        bool ready = false; // checked and readied for the next show
        // What differs from the picture on screen, worked out ahead (device
        // pixels), and the on-screen image it was worked out against.
        QRect area;
        qint64 areaAgainst = 0;
    };
    void ensureImage();
    void flush(const QRect& logicalRect);
    void prepare(Picture& picture);
    // A server copy that fits, made or uploaded only where there is none.
    void holdOnServer(Picture& picture);
    Clock::time_point show(Picture& picture);
    bool canShowByServer() const;
    // What differs between the picture and the one it follows on screen.
    void workOutArea(Picture& picture, const QImage& after);
    void workOutArea(Picture& picture) { workOutArea(picture, m_image); }
    Picture& blank();

    QImage m_image;
    TCanvas m_canvas;
    bool m_inPaintHandler = false;
    bool m_flushing = false;
    QRect m_flushRect;
    int m_batchDepth = 0;
    QRect m_batchRect;
    Picture m_ahead;
    Picture m_blank;
    bool m_drawingAhead = false;
    bool m_syncPending = false;
    Clock::time_point m_lastShown;
    Clock::time_point m_lastSent;
    bool m_lastShownByServer = false;

    void leaveFrameLock(const QString& why);
    void shown(Picture& picture);
    void noteEdge();
    // A queued blank that has landed already, taken without waiting.
    void takeLandedBlank();
    bool m_frameLocked = false;
    std::chrono::nanoseconds m_framePeriod{0};
    std::int64_t m_exposureFrames = 1;
    ExposureAccount m_account;
    std::optional<std::uint64_t> m_onsetMsc;
    std::uint64_t m_blankMsc = 0;
    Clock::time_point m_onsetUst;
    std::optional<std::uint32_t> m_queuedBlank;
    std::uint64_t m_queuedBlankTarget = 0;
    Clock::time_point m_queuedBlankDue;
    std::optional<std::pair<std::uint64_t, Clock::time_point>> m_landedBlank;
    std::optional<std::chrono::nanoseconds> m_lastPresentedLength;
    QString m_frameLockFailure;
    // Presentations given up on as late: the server may still carry them out,
    // and an old picture must not land on a newer one.
    std::vector<std::uint32_t> m_strayStimuli;
    std::vector<std::uint32_t> m_strayBlanks;
    static void settle(std::vector<std::uint32_t>& strays);
};
