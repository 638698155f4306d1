#pragma once
// The processors: which this process may use, pinning a thread to some, and
// a load that keeps them busy.

#include "Common.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

std::vector<int> allowedCpus();
void pinCallingThread(const std::vector<int>& cpus);

// One spinning thread per given CPU; stops when asked or, whatever happens to
// the benchmark, after a time limit.
class CpuLoad {
public:
    CpuLoad(const std::vector<int>& cpus, int nice, std::chrono::seconds limit);
    ~CpuLoad();

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_sink{0};
    std::vector<std::thread> m_threads;
};

} // namespace bench
