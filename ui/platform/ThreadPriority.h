#pragma once

// An exposure's two edges should not wait behind other work of the machine:
// for its stretch the thread that presents it runs at a raised priority,
// where the system allows that (it needs the right to raise it); where it
// does not, everything carries on as before, silently.
namespace ThreadPriority {
// Raises the calling thread's priority, unless already raised.
void Raise();
// Puts back what Raise() found; nothing if it raised nothing.
void Restore();
// Whether the calling thread runs raised now.
bool Raised();
// Raised for as long as it lives. Where several overlap on one thread they
// share one raise, and the last to go puts back what the first found.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
} // namespace ThreadPriority
