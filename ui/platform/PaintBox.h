#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <functional>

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

    // The drawing as the canvas left it (device pixels, with its pixel ratio):
    // what the screen shows of the box.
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
    // Each is drawn ahead, off screen, and put on the window at once: by the
    // box's presenter where it has one (on X11 a server pixmap, see
    // ui/present), else by a repaint through the toolkit that behaves the same
    // but for timing. The moment a picture is there is when that returns;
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
    // Shows what was last drawn ahead; the moment it is on screen.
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

    // What puts these pictures on screen in the box's place, where something
    // does it better than the toolkit. It hears when a picture has been
    // drawn ahead, and before each repaint of the box.
    class Presenting {
    public:
        virtual ~Presenting() = default;
        virtual Clock::time_point ShowAhead(TPaintBox& box) = 0;
        virtual Clock::time_point ShowBlank(TPaintBox& box) = 0;
        virtual void ReadyBlank(TPaintBox& box) = 0;
        virtual void AheadDrawn(TPaintBox& box) = 0;
        // The moment to bring the box's image up to what the screen shows.
        virtual void BeforeRepaint(TPaintBox& box) = 0;
    };
    // One at a time; none, and the toolkit shows them.
    void SetPresenting(Presenting* presenting) { m_presenting = presenting; }
    Presenting* presenting() const { return m_presenting; }

    // For the presenting side. The picture drawn ahead, and the blank (the
    // whole box black at its size).
    const QImage& AheadImage() const { return m_ahead; }
    const QImage& BlankImage();
    // Whether a picture can go to the window now: shown, the window exposed,
    // not inside the paint handler.
    bool CanShowOnWindow() const;
    // Shows the picture through the toolkit: one repaint, then a sync.
    Clock::time_point ShowThroughToolkit(const QImage& picture);
    // The picture was put on screen another way at that moment (its request
    // written when sent): the image holds it, and the toolkit's copy of the
    // window is given it a moment later.
    void TakeShown(const QImage& picture, Clock::time_point at, Clock::time_point sent);
    // The picture reached the screen meanwhile (a blank queued ahead): the
    // image holds it from now on.
    void TakeLanded(const QImage& picture);
    // Puts the image on the window again through the toolkit, without the
    // paint handler, and syncs.
    void RefreshWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ensureImage();
    void flush(const QRect& logicalRect);

    QImage m_image;
    QImage m_ahead;
    QImage m_blank;
    TCanvas m_canvas;
    Presenting* m_presenting = nullptr;
    bool m_inPaintHandler = false;
    bool m_flushing = false;
    QRect m_flushRect;
    int m_batchDepth = 0;
    QRect m_batchRect;
    bool m_drawingAhead = false;
    Clock::time_point m_lastShown;
    Clock::time_point m_lastSent;
    bool m_lastShownByServer = false;
};
