#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a build folder as the one sanitizer build the test and
# robustness scripts share: Debug, AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, no benchmarks. Builds nothing.
# Usage: scripts/configure-sanitized.sh [BUILD_DIR, default build-asan]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B "${1:-build-asan}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
