#pragma once

// Only for code built with xcb (PERCEPTION_HAVE_XCB).
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

// A region as the X protocol's rectangles, for a clip or a Present region.
inline std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region) {
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region)
        rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                         static_cast<std::uint16_t>(r.width()),
                         static_cast<std::uint16_t>(r.height())});
    return rects;
}
