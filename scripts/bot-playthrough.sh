#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bot plays the whole game through the player's input on the headless
# backend: the title, all four element worlds from the hub, the pause menu's
# "Quit" and the credits. Prints each world's game time, clicks and deaths
# and the time on the clock; exit code 0 when every world was won and the
# game ended with code 0. Runs on two cores, as the test machines have.
# Usage: scripts/bot-playthrough.sh [--build DIR] [--trace] [WIDTH HEIGHT]   (default 160 x 120)
# (--build: the build folder to build and play in, default build; one that
# does not exist yet is configured like build/.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [[ ${1:-} == --build ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 [--build DIR] [--trace] [WIDTH HEIGHT]" >&2; exit 2; }
  build=$2
  shift 2
fi
if [[ ! -d $build ]]; then
  if [[ $build == build ]]; then
    scripts/setup.sh --tests
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
ninja -C "$build" vx_bot_playthrough vx_content >/dev/null
cd "$build"
export ALSOFT_CONF=$PWD/testenv/alsoft-null.conf
exec taskset -c 0,1 ./vx_bot_playthrough "$@"
