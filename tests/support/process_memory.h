// SPDX-License-Identifier: GPL-3.0-or-later
// The process's resident memory, as the kernel counts it, for the programs
// that watch memory over a long run (soak, level cycles, benchmarks).
// Linux only; 0 when /proc cannot be read.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace testsupport {

// Resident set size in bytes (/proc/self/statm).
inline long long residentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? static_cast<long long>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace testsupport
