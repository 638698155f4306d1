#pragma once

// A share as scoring builds it: one addition of 1/n per right answer. Needs
// no window, so the suites of the logic library use it too.

namespace TestSupport {

inline double share(int right, int trials) {
    double p = 0.0;
    for (int i = 0; i < right; ++i)
        p += 1.0 / trials;
    return p;
}

} // namespace TestSupport
