#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak: the bot plays the whole game through the player's input on the
# headless backend under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer for at least the given game time. In each world it first
# lets the wizard fall once or more (the world starts again with its
# monsters), then wins it; after the fourth world it quits through the
# pause menu and the credits. The heap in use and the resident memory are
# printed after each world, each death and each minute of game time.
# Fails on any sanitizer report, a crash, a hang (no output for
# HANG_SECONDS of wall time, default 600), the bot giving up or a run
# shorter than the minutes asked; prints the memory after the first world
# against the end.
# Usage: scripts/soak.sh [MINUTES of game time, default 30] [BUILD_DIR, default build-asan]
# (30 minutes asked make about 34 of game time, some 14 minutes on the
# clock here at 160 x 120)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
build=${2:-build-asan}
hang_seconds=${HANG_SECONDS:-600}
scripts/configure-sanitized.sh "$build"
ninja -C "$build" -j"${JOBS:-4}" vx_bot_playthrough vx_content >/dev/null
log=$PWD/$build/soak.log
suppressions=$PWD/tests/lsan.supp
cd "$build"
start=$(date +%s)
ALSOFT_CONF=$PWD/testenv/alsoft-null.conf ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$suppressions \
  ./vx_bot_playthrough --soak "$minutes" >"$log" 2>&1 &
pid=$!
# The bot prints at least once a minute of game time: a log that stops
# growing for long means the game hangs.
status=0
size=-1
quiet=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 10
  now=$(stat -c %s "$log")
  if ((now == size)); then quiet=$((quiet + 10)); else quiet=0; size=$now; fi
  if ((quiet >= hang_seconds)); then
    echo "soak: no output for ${hang_seconds} s, the game hangs"
    kill "$pid"
    status=1
  fi
done
wait "$pid" || status=$?
wall=$(($(date +%s) - start))
grep -E "^(rss:|whole run:|the bot gave up|the soak ended)" "$log" || true
grep -E "^(earth|water|wind|fire) " "$log" || true
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: " "$log"; then
  echo "soak: sanitizer report (see $log)"
  status=1
fi
# The figure after a word on an "rss:" line: heap or resident, in MB.
figure() { awk -v word="$1" '{ for (i = 1; i < NF; i++) if ($i == word) print $(i + 1) }'; }
first=$(grep -E "^rss: won " "$log" | head -n 1)
last=$(grep -E "^rss: end " "$log")
if [[ -n "$first" && -n "$last" ]]; then
  echo "after the first world: heap $(figure heap <<<"$first") MB, resident $(figure resident <<<"$first") MB;" \
    "at the end: heap $(figure heap <<<"$last") MB, resident $(figure resident <<<"$last") MB"
fi
echo "soak: exit $status after $((wall / 60)) min $((wall % 60)) s on the clock (log $log)"
exit $status
