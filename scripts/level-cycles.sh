#!/usr/bin/env bash
# Enters and leaves every world CYCLES times (default 100) along the game's
# own roads (symbol, death, boss, a won world's symbol, leaving), first in
# the optimised build for the resident-memory figures, then under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer for findings.
# Prints the resident memory after the first cycle, the lowest and highest
# after it, and after the last.
# Usage: scripts/level-cycles.sh [CYCLES]
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-100}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
root=$PWD

summary() {
  awk '/^cycle [0-9]+:/ { n = $2; sub(":", "", n); kb = $3
         if (n == 1) first = kb
         if (n >= 2) { if (min == "" || kb < min) min = kb; if (kb > max) max = kb }
         last = kb; lastn = n }
       END { printf "resident after cycle 1: %d kB; cycles 2-%d: %d to %d kB; after cycle %d: %d kB (%+d kB since cycle 1)\n",
                    first, lastn, min, max, lastn, last, last - first }'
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

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
ninja -C build-asan -j"$jobs" vx_level_cycles
# Mesa keeps a few small allocations of every context it made until exit.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
run build-asan "sanitizer build"
