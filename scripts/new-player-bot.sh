#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The new player's bot plays from the title through the element worlds on
# the headless backend, seeing only the frames (tests/bot/new_player_bot.h).
# Prints each world's game time, clicks, deaths, whether it was won and
# whether the boss's landmark was reached, and the time on the clock.
# Pictures of the run (every 20 s of play and the bot's moments) go to
# build/review/new-player-bot/. Exit code 0 when every world was won.
# Runs on two cores, as the test machines have.
# Usage: scripts/new-player-bot.sh [--trace] [--worlds 1234] [WIDTH HEIGHT]   (default 320 x 240)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -d build ]] || scripts/setup.sh --tests
ninja -C build vx_new_player_bot vx_content >/dev/null
cd build
export ALSOFT_CONF=$PWD/testenv/alsoft-null.conf
rm -rf review/new-player-bot
mkdir -p review/new-player-bot
exec taskset -c 0,1 ./vx_new_player_bot --pictures review/new-player-bot "$@"
