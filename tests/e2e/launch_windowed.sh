#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real game under a virtual display. Picks windowed 800 x 600
# in the start-up dialog, launches, finds the game window at that client
# size, closes it like a window manager would and expects exit code 0.
# Usage: launch_windowed.sh VORTHANIX X_CLOSE DATA_ROOT REVIEW_DIR
set -euo pipefail
game=$1 xclose=$2 root=$3 review=$4
mkdir -p "$review"
source "$(dirname "$0")/session.sh"

start_game
find_dialog
dialog_click 120 126   # 800 x 600
dialog_click 120 257   # full screen off
import -window root -crop 497x307+"$X"+"$Y" "$review/dialog.png"
dialog_click 119 292   # Launch

game_window=$(find_window Vorthanix 800x600) || fail "no 800 x 600 game window"
size=$(xwininfo -id "$game_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$size" == 800x600 ]] || fail "game window is $size"
# The icon is set right after the window appears: give it a moment.
icon=
for _ in $(seq 50); do
  xprop -id "$game_window" _NET_WM_ICON | grep -q "Icon (128 x 128)" && { icon=1; break; }
  sleep 0.1
done
[[ -n "$icon" ]] || fail "the window has no 128 x 128 icon"
sleep 1
import -window "$game_window" "$review/game.png"

"$xclose" "$game_window"
expect_exit_zero 10 "the close request"
echo "e2e: dialog, 800 x 600 window and clean exit: passed"
