#pragma once

#include <cstdio>
#include <string>

// What the program prints (the timing check's report, the lines on standard
// error, the benchmarks' tables) is read by scripts and people alike, so its
// numbers carry a decimal point whatever the regional settings: printf's
// patterns, formatted in the C locale's numbers. The process's locale is left
// as it is (the window keeps its regional separator); safe on any thread.
std::string DotFormat(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The same, written to a stream.
void DotPrint(std::FILE* to, const char* pattern, ...) __attribute__((format(printf, 2, 3)));
