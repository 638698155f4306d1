#pragma once
// Frame-locked exposures on an Xvfb with a simulated refresh: the program and
// the frame-locked floor interleaved, the lengths by the completion events
// against the photodiode's, each edge's spread across the window, and the
// missed frames of both.

#include <optional>
#include <vector>

namespace bench {

// The whole run: the program on an Xvfb of `fps`, an idle phase and one at
// nice 19 load as asked; the exit status (0 all targets met).
int runFrameLocked(int& argc, char** argv, int fps, int trials, int lastStep,
                   const std::vector<int>& cpus, std::optional<int> diodeCpu, bool idle,
                   bool loaded);

} // namespace bench
