#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Enters and leaves every world CYCLES times (default 100) along the game's
# own roads (symbol, death, boss, a won world's symbol, leaving), first in
# the optimised build for the resident-memory figures, then under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer for findings.
# Prints the resident memory after the first cycle, the lowest and highest
# after it, and the mean of the first and the last ten cycles after it.
# Usage: scripts/level-cycles.sh [CYCLES]
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-100}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
root=$PWD

summary() {
  # The first cycle builds every world once; after it the figure should only
  # wander (allocator reuse), not climb: compare the early and late means.
  awk '/^cycle [0-9]+:/ { n = $2; sub(":", "", n); n += 0; kb[n] = $3 + 0; heap[n] = $6 + 0; if (n > last) last = n }
       END { for (i = 2; i <= last; i++) { if (min == "" || kb[i] < min) min = kb[i]; if (kb[i] > max) max = kb[i] }
             w = int((last - 1) / 2); if (w > 10) w = 10
             for (i = 2; i < 2 + w; i++) early += kb[i]
             for (i = last - w + 1; i <= last; i++) late += kb[i]
             printf "resident: %d kB before, %d kB after cycle 1; cycles 2-%d: %d to %d kB\n", kb[0], kb[1], last, min, max
             if (w > 0) printf "mean of cycles 2-%d: %d kB; of cycles %d-%d: %d kB (%+d kB)\n",
                               1 + w, early / w, last - w + 1, last, late / w, late / w - early / w
             if (heap[1] > 0) printf "heap in use: %d kB after cycle 1, %d kB after cycle 2, %d kB after cycle %d (%+d kB since cycle 2)\n",
                                     heap[1], heap[2], heap[last], last, heap[last] - heap[2] }'
}

run() {  # build dir, label
  local dir=$1 label=$2 log
  log=$(mktemp)
  echo "== $label: $cycles cycles"
  local start=$SECONDS
  if ! (cd "$dir" && ALSOFT_CONF=$PWD/testenv/alsoft-null.conf ./tests/vx_level_cycles "$cycles" >"$log" 2>"$log.err"); then
    grep -v '^ALSA\|^AL lib' "$log.err" | tail -n 40 || true
    tail -n 3 "$log"
    echo "$label: FAILED"
    rm -f "$log" "$log.err"
    return 1
  fi
  grep -v '^ALSA\|^AL lib' "$log.err" | tail -n 20 || true
  summary <"$log"
  tail -n 1 "$log"
  echo "($label: $((SECONDS - start)) s)"
  rm -f "$log" "$log.err"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j"$jobs" vx_level_cycles
run build "optimised build"

scripts/configure-sanitized.sh build-asan
ninja -C build-asan -j"$jobs" vx_level_cycles
# Mesa keeps a few small allocations of every context it made until exit.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
run build-asan "sanitizer build"
