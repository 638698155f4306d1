#pragma once

#include "trial/TimingCheck.h"

#include <QString>

// What a run of the program was, beyond the parameters of its series: the
// program, the PC and the display its window was shown on (as the timing
// check reports the display). Each series line of the journal carries it, so
// results gathered from many PCs can be told apart.
struct RunLabel {
    QString programVersion;
    QString host;
    QString displayVendor;  // the X server's vendor; empty where the window is not on X11
    QString displayVersion; // the X server's release as a version, 1.21.1.7; empty likewise
    bool xwayland = false;
    bool operator==(const RunLabel&) const = default;
};

// This program on this PC, its window on that display.
RunLabel ThisRunLabel(const DisplayStack& display);
