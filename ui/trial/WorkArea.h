#pragma once

#include <QObject>

#include <functional>

class QGroupBox;
class QMenu;
class QWidget;
class TCanvas;
class PicturePresenter;
class TPaintBox;

// A picture drawn onto the work area's canvas of w x h pixels.
using WorkPicture = std::function<void(TCanvas& canvas, int w, int h)>;

// What the experiment's flow asks of the work area.
class WorkAreaView {
public:
    virtual ~WorkAreaView() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Drawn straight onto the area: each stroke on screen as it is drawn.
    virtual void draw(const WorkPicture& picture) = 0;
    // Drawn whole and then put on screen in one piece.
    virtual void drawWhole(const WorkPicture& picture) = 0;
    // The paint box the exposures are shown on.
    virtual TPaintBox& box() = 0;
    // What puts the box's timed pictures on screen.
    virtual PicturePresenter& presenter() = 0;
};

// The work area (gbGraph with the paint box pbGraph): the preview, the
// stimuli, the blank, the verdict and the graph as the flow draws them, and
// the context menu of what it shows.
class WorkArea : public QObject, public WorkAreaView {
    Q_OBJECT
public:
    // The area's box goes onto the window as its next child.
    explicit WorkArea(QWidget* window);

    int width() const override;
    int height() const override;
    void draw(const WorkPicture& picture) override;
    void drawWhole(const WorkPicture& picture) override;
    TPaintBox& box() override;
    PicturePresenter& presenter() override;

    // Where a control that lies over the paint box goes (the results grid).
    QWidget* cover() const;
    // Fills the context menu asked for over the paint box; no menu opens
    // when it adds nothing.
    void setMenu(std::function<void(QMenu& menu)> fill);
    // What the menu asked for now would hold.
    void fillMenu(QMenu& menu) const;

signals:
    // The window system asks for the area to be painted again.
    void paintRequested();

private:
    QGroupBox* gbGraph;
    TPaintBox* pbGraph;
    PicturePresenter* m_presenter;
    std::function<void(QMenu&)> m_fillMenu;
};
