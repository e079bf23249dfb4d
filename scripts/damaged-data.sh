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
# through the player's input: scripts/damaged-data-bot.sh.
# Usage: scripts/damaged-data.sh [BUILD_DIR, default build-asan] [SECONDS per world, default 2] [PATTERN]
# (PATTERN: only the files whose path below data/ matches this extended regular expression)
# (JOBS=n runs n cases at once, default 4.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
seconds=${2:-2}
pattern=${3:-.}
jobs=${JOBS:-4}
worlds=0,1,2,3,4
scripts/configure-sanitized.sh "$build"
ninja -C "$build" -j"$jobs" vx_headless_run vx_content >/dev/null
runner=$PWD/$build/tests/vx_headless_run
data=$PWD/$build/data
failures=$PWD/$build/damaged-data-failures
table=$PWD/$build/damaged-data.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"
export ALSOFT_CONF=$work/alsoft.conf ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export runner data failures work seconds worlds
rm -rf "$failures"
source scripts/damage-case.sh

# One case: FILE (below data/, or "-" for none) and MODE; prints one table row.
run_case() {
  local file=$1 mode=$2
  local dir
  dir=$(mktemp -d "$work/case.XXXXXX")
  damage_copy "$dir" "$file" "$mode"
  local rc=0
  (cd "$dir" && timeout 600 "$runner" "$worlds" "$seconds" >"$dir/out" 2>"$dir/err") || rc=$?
  local outcome bad=0
  if outcome=$(run_failure "$dir" "$rc"); then
    bad=1
  elif grep -q "^stuck:" "$dir/out"; then
    outcome="STUCK: $(grep -m1 '^stuck:' "$dir/out" | cut -c8-)"; bad=1
  elif grep -q "^message:" "$dir/out"; then
    outcome="message \"$(grep -m1 '^message:' "$dir/out" | cut -c10-)\", exit $rc"
    grep -q "^played:" "$dir/out" && outcome="$outcome after playing"
  elif grep -q "^played:" "$dir/out" && ((rc == 0)); then
    outcome="played every world ($(grep -m1 -oE '[0-9]+ loads' "$dir/out"))"
  else
    outcome="ended with $rc without playing or a message"; bad=1
  fi
  ((bad)) && keep_failure "$dir" "$file" "$mode"
  printf '| %s | %s | %s |\n' "${file/#-/(none)}" "$mode" "$outcome"
  rm -rf "$dir"
}
export -f run_case

{
  echo "| file below data/ | damage | outcome |"
  echo "|---|---|---|"
  run_case - intact
  (cd "$data" && find . -type f ! -name .generated | sed 's|^\./||' | grep -E "$pattern" | sort) |
    while read -r f; do for m in removed half noise; do echo "$f $m"; done; done |
    xargs -P "$jobs" -n 2 bash -c 'run_case "$0" "$1"' | sort
} | tee "$table"
if grep -qE "SANITIZER|HANG|CRASH|STUCK|without playing" "$table"; then
  echo "damaged data: failures above (inputs in $failures)"
  exit 1
fi
echo "damaged data: every case played or ended on the game's message ($table)"
