#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <functional>

// A paint box whose canvas draws into an image at the screen's pixel ratio.
// Drawing outside a paint is flushed to the window system at once, so what a
// handler draws is on screen when the handler returns to its next step. A
// repaint the window system asks for (exposure, uncovering) runs OnPaint first,
// with the canvas given the paint box's own font and colour, then shows the image.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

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

    // For callers that time what they show: when the last batch's pixels were
    // sent to the window system (the best guess of when they appeared), and
    // how long that took from the batch's end.
    std::chrono::steady_clock::time_point LastBatchSent() const { return m_lastBatchSent; }
    std::chrono::nanoseconds LastBatchFlushTime() const { return m_lastBatchFlush; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ensureImage();
    void flush(const QRect& logicalRect);

    QImage m_image;
    TCanvas m_canvas;
    bool m_inPaintHandler = false;
    bool m_flushing = false;
    QRect m_flushRect;
    int m_batchDepth = 0;
    QRect m_batchRect;
    std::chrono::steady_clock::time_point m_lastBatchSent;
    std::chrono::nanoseconds m_lastBatchFlush{0};
};
