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
# ALL=1 runs those cases too. Both scripts share their body,
# scripts/damage-case.sh.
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
world=${WORLD:-3}
all=${ALL:-0}
target=vx_bot_playthrough
runner=$PWD/$build/vx_bot_playthrough
failures=$PWD/$build/damaged-data-bot-failures-world$world
table=$PWD/$build/damaged-data-bot-world$world.md
heading="outcome (the bot plays world $world first)"
stuck=""
export world
source scripts/damage-case.sh

# The files below data/ that the intact run opens (LeakSanitizer does not run
# under a tracer, so this run goes without it).
damage_prepare() {
  if [[ $all == 0 ]] && command -v strace >/dev/null; then
    echo "tracing the intact run's file opens..." >&2
    (cd "$data/.." && ASAN_OPTIONS=detect_leaks=0 timeout 900 strace -f -qq -e trace=openat,open -o "$work/trace" \
      "$runner" --first-world "$world" >/dev/null 2>&1) || { echo "the traced intact run failed" >&2; exit 1; }
    grep -v ENOENT "$work/trace" | grep -oE '"[^"]*data/[^"]*"' | sed -E 's|^"(.*/)?data/||; s|"$||' | sort -u >"$work/loaded"
  else
    (cd "$data" && find . -type f | sed 's|^\./||') >"$work/loaded"
  fi
}

case_skip() {
  grep -qxF "$1" "$work/loaded" && return 1
  echo "not loaded in the first world"
}

case_run() {
  local dir=$1
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 timeout 1500 "$runner" --first-world "$world" >"$dir/out" 2>"$dir/err")
}

case_outcome() {
  local dir=$1 rc=$2
  if grep -q "^the bot gave up:" "$dir/out"; then
    echo "BOT GAVE UP: $(grep -m1 '^the bot gave up:' "$dir/out" | cut -c18-)"
    return 1
  elif grep -q "^message:" "$dir/out"; then
    local outcome="the game's own message \"$(grep -m1 '^message:' "$dir/out" | cut -c10-)\", clean end, exit $rc"
    grep -q "^played:" "$dir/out" && outcome="$outcome after playing the world"
    echo "$outcome"
  elif grep -q "^played: world $world " "$dir/out" && ((rc == 0)); then
    echo "played the first world and quit 0 ($(grep -m1 -oE '[0-9.]+ s of game time' "$dir/out"))"
  else
    echo "ended with $rc without playing or a message"
    return 1
  fi
}
export -f case_skip case_run case_outcome

if ! damage_run "$pattern" "${JOBS:-4}"; then
  echo "damaged data played by the bot: failures above (inputs in $failures)"
  exit 1
fi
if grep -q "GAVE UP" "$table"; then
  echo "damaged data played by the bot: the bot gave up in the cases above, nothing else failed (inputs in $failures)"
  exit 2
fi
echo "damaged data played by the bot: every case played or ended on the game's message ($table)"
