#pragma once

#include <QPoint>

// Where the graph puts things in a work area of width w and height h.
struct GraphGeometry {
    int w;
    int h;
    int axisX() const;              // exposure 0
    int stepX(int step) const;      // exposure step 1..21
    int endX() const;               // right end of the horizontal axis
    int topY() const;               // top of the vertical axis
    int bottomY() const;            // the horizontal axis, P = 0
    int shareY(double share) const; // not clipped to 0..1
    // An exposure anywhere on the time axis, in ms, step s being s x 55 ms:
    // exposureX(55 * s) is stepX(s). And back: the exposure a pixel column
    // stands for, unrounded.
    int exposureX(double ms) const;
    double exposureAt(int x) const;
    int tickY(int k) const; // vertical ticks, k = 1 (P = 1) .. 10
    QPoint point(int step, double share) const { return {stepX(step), shareY(share)}; }
};
