#pragma once

#include "trial/TimingCheck.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <utility>

struct xcb_connection_t;

// What the X server tells of its screens through RandR, and of itself: the
// one place that asks, for the choice of an exposure path and for the timing
// check's report of the display.
namespace RefreshProbe {
// Frames per second as a fraction (first / second) of the screen showing the
// pixel (in the root window's pixels), where the screen reports one.
std::optional<std::pair<std::uint64_t, std::uint64_t>>
RefreshAt(xcb_connection_t* connection, std::uint32_t window, QPoint pixel);
} // namespace RefreshProbe

// What the program's window is shown by: the X server's vendor and version,
// whether it is Xwayland, and who owns the compositing manager's selection of
// the default screen; asked on a connection of its own to the toolkit's display.
DisplayStack ProbeDisplayStack();
