#pragma once
// The benchmark's own X server: an Xvfb whose screen is a memory-mapped file
// in /dev/shm, stopped however the benchmark ends (a signal, a failure, the
// end of main).

#include <string>

namespace bench {

struct Xvfb {
    int display = -1;

    // With a simulated refresh (-fakescreenfps) where fakeFps > 0.
    void start(int width, int height, int fakeFps = 0);
    std::string frameBufferFile() const;

    ~Xvfb();
};

} // namespace bench
