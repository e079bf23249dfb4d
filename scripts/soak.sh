#!/usr/bin/env bash
# Soak: the whole program on the headless backend under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, going round the town and the
# four element worlds (left and entered again as the symbols and a won world
# do; an idle wizard also dies and is revived) for a given game time, with
# the resident memory printed every minute of game time. Fails on any
# sanitizer report, a crash or a hang; prints how much the resident memory
# grew after the first round.
# Usage: scripts/soak.sh [MINUTES of game time, default 32] [BUILD_DIR, default build-asan]
# (the game runs 15 frames a game second here, so that 30 minutes take about
# as long on this machine's software GL)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-32}
build=${2:-build-asan}
worlds=0,1,0,2,0,3,0,4
per_world=60
rounds=$(((minutes * 60 + 8 * per_world - 1) / (8 * per_world)))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
ninja -C "$build" -j"${JOBS:-4}" vx_headless_run vx_content >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"
log=$PWD/$build/soak.log
suppressions=$PWD/tests/lsan.supp
status=0
(cd "$build" && ALSOFT_CONF=$work/alsoft.conf ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$suppressions \
   timeout $((minutes * 60 * 6)) tests/vx_headless_run "$worlds" "$per_world" "$rounds" 60 15) >"$log" 2>&1 || status=$?
grep -E "^(rss|played|message|stuck):" "$log" || true
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"; then
  echo "soak: sanitizer report (see $log)"
  status=1
fi
# Resident memory after the first round (8 minutes of game time) against the end.
first=$(grep -E "^rss: " "$log" | sed -n 8p | awk '{print $4}')
last=$(grep -E "^rss: " "$log" | tail -n 1 | awk '{print $4}')
[[ -n "$first" && -n "$last" ]] && echo "resident memory after the first round: ${first} MB, at the end: ${last} MB"
((status == 0)) && grep -q "^played:" "$log" && ! grep -q "^stuck:" "$log" || status=1
echo "soak: exit $status (log $log)"
exit $status
