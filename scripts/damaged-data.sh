#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Damaged data: every file below data/ in turn is removed, cut to half, and
# overwritten with noise of its own size, and the whole program then runs on
# the headless backend under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer: start-up dialog, title, every world for a few seconds of
# game time, quit. Each run must either play every world or show the game's
# own message and end cleanly; a crash, a hang or a sanitizer report fails.
# Writes a table of outcomes to BUILD/damaged-data.md (inputs that failed are
# kept in BUILD/damaged-data-failures/). The same damage played by the bot,
# through the player's input: scripts/damaged-data-bot.sh. Both share their
# body, scripts/damage-case.sh.
# Usage: scripts/damaged-data.sh [BUILD_DIR, default build-asan] [SECONDS per world, default 2] [PATTERN]
# (PATTERN: only the files whose path below data/ matches this extended regular expression)
# (JOBS=n runs n cases at once, default 4.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
seconds=${2:-2}
pattern=${3:-.}
worlds=0,1,2,3,4
target=vx_headless_run
runner=$PWD/$build/tests/vx_headless_run
failures=$PWD/$build/damaged-data-failures
table=$PWD/$build/damaged-data.md
heading=outcome
stuck=STUCK
export seconds worlds
source scripts/damage-case.sh

case_run() {
  local dir=$1
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 timeout 600 "$runner" "$worlds" "$seconds" >"$dir/out" 2>"$dir/err")
}

case_outcome() {
  local dir=$1 rc=$2
  if grep -q "^stuck:" "$dir/out"; then
    echo "STUCK: $(grep -m1 '^stuck:' "$dir/out" | cut -c8-)"
    return 1
  elif grep -q "^message:" "$dir/out"; then
    local outcome="message \"$(grep -m1 '^message:' "$dir/out" | cut -c10-)\", exit $rc"
    grep -q "^played:" "$dir/out" && outcome="$outcome after playing"
    echo "$outcome"
  elif grep -q "^played:" "$dir/out" && ((rc == 0)); then
    echo "played every world ($(grep -m1 -oE '[0-9]+ loads' "$dir/out"))"
  else
    echo "ended with $rc without playing or a message"
    return 1
  fi
}
export -f case_run case_outcome

if ! damage_run "$pattern" "${JOBS:-4}"; then
  echo "damaged data: failures above (inputs in $failures)"
  exit 1
fi
echo "damaged data: every case played or ended on the game's message ($table)"
