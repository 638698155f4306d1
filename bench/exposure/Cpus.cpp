/*
 * Reads and sets the CPU affinity of the calling thread and keeps given CPUs busy. A load starts
 * its threads on construction; each pins itself, sets its nice value and spins until the stop flag
 * or the deadline, and the destructor raises the flag and joins them.
 */
#include "Cpus.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {

std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        fail("sched_getaffinity failed");
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

void pinCallingThread(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        fail("sched_setaffinity failed");
}

CpuLoad::CpuLoad(const std::vector<int>& cpus, int nice, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    for (int cpu : cpus)
        m_threads.emplace_back([this, cpu, nice, until] {
            pinCallingThread({cpu});
            // Linux keeps the nice value per thread, so the thread's own id limits the change to
            // it.
            setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), nice);
            std::uint64_t x = 1;
            while (!m_stop.load(std::memory_order_relaxed) && Clock::now() < until)
                for (int i = 0; i < 10000; ++i)
                    x = x * 6364136223846793005u + 1442695040888963407u;
            // Using the result keeps the compiler from removing the loop.
            m_sink.fetch_add(x, std::memory_order_relaxed);
        });
}

CpuLoad::~CpuLoad() {
    m_stop = true;
    for (auto& t : m_threads)
        t.join();
}

} // namespace bench
