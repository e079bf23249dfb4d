#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory table: resident memory and heap in use with each world played
# in a fresh process (town, earth, water, wind, fire), then all four element
# worlds one after the other in one process, with the load average before
# and after. Uses build/ (or the folder given).
# Usage: scripts/memory-table.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ninja -C "$build" bench_memory vx_content >/dev/null
cd "$build"
# The machine is shared: the load goes with the figures.
echo "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
echo "fresh process per world (after two seconds of play):"
for w in 0 1 2 3 4; do
  ./bench/bench_memory "$w" 2>/dev/null | tail -n 1
done
echo "all four worlds in one process (earth, water, wind, fire):"
./bench/bench_memory 1 2 3 4 2>/dev/null | tail -n 4
echo "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
