#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Damaged data played by the bot: every file below data/ in turn is removed,
# cut to half, and overwritten with noise of its own size, and the bot then
# plays the game under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer through the player's input only: the title, "Play", the walk
# in the hub to the first world's symbol, that world won, back in the hub,
# Escape, "Quit", the credits. The first world is the wind world (WORLD=3),
# the shortest to win (about 70 s of game time, under a minute on the clock).
#
# Outcome of a case: the bot played the first world and the game quit with
# code 0; or the game showed its own message and ended cleanly (its exit
# code is noted); or a failure: a crash, a hang, a sanitizer report, or the
# game ending some other way. When the bot gives up (the world took too
# long, the hub walk failed) while the game runs on, the case is its own
# outcome "BOT GAVE UP" and needs a look: the damage may make the world
# unwinnable without any fault of the game.
#
# A file the bot's run never opens (found by tracing the intact run's file
# opens) is reported as "not loaded in the first world" and not run: its
# damage cannot change this run (scripts/damaged-data.sh takes every world).
# ALL=1 runs those cases too.
#
# Writes a table of outcomes to BUILD/damaged-data-bot-worldN.md; inputs and
# output of the cases that failed or gave up are kept in
# BUILD/damaged-data-bot-failures-worldN/. Exit code 0 when every case passed
# or was not loaded, 2 when the bot gave up in some and nothing else failed,
# 1 otherwise.
# Usage: scripts/damaged-data-bot.sh [BUILD_DIR, default build-asan] [PATTERN]
# (PATTERN: only the files whose path below data/ matches this extended regular expression)
# (JOBS=n runs n cases at once, default 4; WORLD=n plays another first world.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
pattern=${2:-.}
jobs=${JOBS:-4}
world=${WORLD:-3}
all=${ALL:-0}
scripts/configure-sanitized.sh "$build"
ninja -C "$build" -j"$jobs" vx_bot_playthrough vx_content >/dev/null
player=$PWD/$build/vx_bot_playthrough
data=$PWD/$build/data
failures=$PWD/$build/damaged-data-bot-failures-world$world
table=$PWD/$build/damaged-data-bot-world$world.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"
export ALSOFT_CONF=$work/alsoft.conf LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export player data failures work world
rm -rf "$failures"
source scripts/damage-case.sh

# The files below data/ that the intact run opens (LeakSanitizer does not run
# under a tracer, so this run goes without it).
if [[ $all == 0 ]] && command -v strace >/dev/null; then
  echo "tracing the intact run's file opens..." >&2
  (cd "$data/.." && ASAN_OPTIONS=detect_leaks=0 timeout 900 strace -f -qq -e trace=openat,open -o "$work/trace" \
    "$player" --first-world "$world" >/dev/null 2>&1) || { echo "the traced intact run failed" >&2; exit 1; }
  grep -v ENOENT "$work/trace" | grep -oE '"[^"]*data/[^"]*"' | sed -E 's|^"(.*/)?data/||; s|"$||' | sort -u >"$work/loaded"
else
  (cd "$data" && find . -type f | sed 's|^\./||') >"$work/loaded"
fi

# One case: FILE (below data/, or "-" for none) and MODE; prints one table row.
run_case() {
  local file=$1 mode=$2
  if [[ $file != - ]] && ! grep -qxF "$file" "$work/loaded"; then
    printf '| %s | %s | not loaded in the first world |\n' "$file" "$mode"
    return
  fi
  local dir
  dir=$(mktemp -d "$work/case.XXXXXX")
  damage_copy "$dir" "$file" "$mode"
  local rc=0
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 timeout 1500 "$player" --first-world "$world" >"$dir/out" 2>"$dir/err") ||
    rc=$?
  local outcome bad=0
  if outcome=$(run_failure "$dir" "$rc"); then
    bad=1
  elif grep -q "^the bot gave up:" "$dir/out"; then
    outcome="BOT GAVE UP: $(grep -m1 '^the bot gave up:' "$dir/out" | cut -c18-)"; bad=1
  elif grep -q "^message:" "$dir/out"; then
    outcome="the game's own message \"$(grep -m1 '^message:' "$dir/out" | cut -c10-)\", clean end, exit $rc"
    grep -q "^played:" "$dir/out" && outcome="$outcome after playing the world"
  elif grep -q "^played: world $world " "$dir/out" && ((rc == 0)); then
    outcome="played the first world and quit 0 ($(grep -m1 -oE '[0-9.]+ s of game time' "$dir/out"))"
  else
    outcome="ended with $rc without playing or a message"; bad=1
  fi
  ((bad)) && keep_failure "$dir" "$file" "$mode"
  printf '| %s | %s | %s |\n' "${file/#-/(none)}" "$mode" "$outcome"
  rm -rf "$dir"
}
export -f run_case

{
  echo "| file below data/ | damage | outcome (the bot plays world $world first) |"
  echo "|---|---|---|"
  run_case - intact
  (cd "$data" && find . -type f ! -name .generated | sed 's|^\./||' | grep -E "$pattern" | sort) |
    while read -r f; do for m in removed half noise; do echo "$f $m"; done; done |
    xargs -P "$jobs" -n 2 bash -c 'run_case "$0" "$1"' | sort
} | tee "$table"
if grep -qE "SANITIZER|HANG|CRASH|without playing" "$table"; then
  echo "damaged data played by the bot: failures above (inputs in $failures)"
  exit 1
fi
if grep -q "GAVE UP" "$table"; then
  echo "damaged data played by the bot: the bot gave up in the cases above, nothing else failed (inputs in $failures)"
  exit 2
fi
echo "damaged data played by the bot: every case played or ended on the game's message ($table)"
