#include "platform/ThreadPriority.h"

#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Well above ordinary work, short of what the system keeps for itself.
constexpr int kRaisedNice = -10;

struct Saved {
    bool raised = false;
    int nice = 0;
};
thread_local Saved saved;
thread_local int scopes = 0;

// The nice value of a thread, not its process: Linux schedules threads.
id_t callingThread() {
    return static_cast<id_t>(syscall(SYS_gettid));
}
} // namespace

namespace ThreadPriority {

void Raise() {
    if (saved.raised)
        return;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, callingThread());
    if (errno != 0 || nice <= kRaisedNice)
        return;
    if (setpriority(PRIO_PROCESS, callingThread(), kRaisedNice) != 0)
        return; // not allowed here
    saved = {true, nice};
}

void Restore() {
    if (!saved.raised)
        return;
    setpriority(PRIO_PROCESS, callingThread(), saved.nice);
    saved = {};
}

bool Raised() {
    return saved.raised;
}

Scope::Scope() {
    if (scopes++ == 0)
        Raise();
}

Scope::~Scope() {
    if (--scopes == 0)
        Restore();
}

} // namespace ThreadPriority
