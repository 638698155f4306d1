#pragma once

#include "trial/TimingCheck.h"

// What the program's window is shown by: the X server's vendor and version,
// whether it is Xwayland, and who owns the compositing manager's selection of
// the default screen. Asked on a connection of its own.
DisplayStack ProbeDisplayStack();
