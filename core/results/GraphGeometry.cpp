/*
 * Maps steps, times and shares to pixels by dividing the width into 24 parts and the height into 8
 * or 16, with 10 pixels added on the left.
 */
#include "results/GraphGeometry.h"

#include "platform/Conversions.h"

namespace {
int R(double value) {
    return static_cast<int>(Round(value));
}
} // namespace

int GraphGeometry::axisX() const {
    return R(w / 24.0) + 10;
}
int GraphGeometry::stepX(int step) const {
    return R((step + 1) * w / 24.0) + 10;
}
int GraphGeometry::exposureX(double ms) const {
    return R((ms / 55.0 + 1) * w / 24.0) + 10;
}
double GraphGeometry::exposureAt(int x) const {
    return 55.0 * ((x - 10) * 24.0 / w - 1);
}
int GraphGeometry::endX() const {
    return R(22 * w / 24.0) + 10;
}
int GraphGeometry::topY() const {
    return R(h / 8.0);
}
int GraphGeometry::bottomY() const {
    return R(7 * h / 8.0);
}
int GraphGeometry::shareY(double share) const {
    // Share 1 stands 5/8 of the height above the axis: for h = 160 that is 140 - 100 = 40, the
    // same as tickY(1).
    return bottomY() - R(share * (5 * h / 8.0));
}
int GraphGeometry::tickY(int k) const {
    return R(3 * h / 16.0 + k * h / 16.0);
}
