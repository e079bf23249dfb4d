#!/usr/bin/env bash
# The bot plays the whole game through the player's input on the headless
# backend: the title, all four element worlds from the hub, the pause menu's
# "Quit" and the credits. Prints each world's game time, clicks and deaths
# and the time on the clock; exit code 0 when every world was won and the
# game ended with code 0. Runs on two cores, as the test machines have.
# Usage: scripts/bot-playthrough.sh [--trace] [WIDTH HEIGHT]   (default 160 x 120)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -d build ]] || scripts/setup.sh --tests
ninja -C build vx_bot_playthrough vx_content >/dev/null
cd build
export ALSOFT_CONF=$PWD/testenv/alsoft-null.conf
exec taskset -c 0,1 ./vx_bot_playthrough "$@"
