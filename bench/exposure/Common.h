#pragma once
// What every part of the exposure benchmark shares: its clock, and how it
// gives up.

#include <chrono>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// One line on standard error, the benchmark's X server stopped, exit status 1.
[[noreturn]] void fail(const std::string& why);

} // namespace bench
