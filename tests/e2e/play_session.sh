#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: a short session of the real game under a virtual display,
# driven like a player with the mouse and keys. The start-up dialog
# (windowed 640 x 480), the title, "Play", the town after its opening
# flight, a click on the ground that makes the wizard walk, Escape and the
# pause menu, and F12, which ends the game with code 0. The screenshots are
# kept in REVIEW_DIR.
# Usage: play_session.sh VORTHANIX DATA_ROOT REVIEW_DIR
set -euo pipefail
game=$1 root=$2 review=$3
source "$(dirname "$0")/session.sh"
mkdir -p "$review"

shot() { import -window "$game_window" "$review/$1.png"; }
# Mean brightness (0..1) of a screenshot.
brightness() { convert "$review/$1.png" -colorspace Gray -format "%[fx:mean]" info:; }
# Share of the pixels of the lower half (the ground near the wizard) that
# differ between two screenshots.
ground_change() {
  convert "$review/$1.png" -crop 640x240+0+240 +repage "$work/a.png"
  convert "$review/$2.png" -crop 640x240+0+240 +repage "$work/b.png"
  local n
  n=$(compare -metric AE -fuzz 8% "$work/a.png" "$work/b.png" null: 2>&1 || true)
  awk -v n="${n%% *}" 'BEGIN { printf "%.3f", n / (640 * 240) }'
}
# The game's cursor follows relative motion: pixels of a 640-wide window,
# 320 per view unit; y grows upwards in view units.
cursor_by() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.3; }
click_left() { xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.3; }

# Waits until a check of a fresh screenshot ("now") holds, up to $2 seconds.
wait_for() {
  for _ in $(seq $(($2 * 2))); do
    [[ -f "$review/now.png" ]] && mv "$review/now.png" "$review/before.png"
    shot now
    "$1" && return 0
    sleep 0.5
  done
  return 1
}
# Playing in the town: ground under the bottom edge (no flight bars, no
# loading picture), the ground's texture rather than the flight's first
# view of pure fog, and a view that holds still between two screenshots.
settled() {
  [[ -f "$review/before.png" ]] || return 1
  local bottom texture change
  bottom=$(convert "$review/now.png" -crop 640x40+0+440 -colorspace Gray -format "%[fx:mean]" info:)
  texture=$(convert "$review/now.png" -crop 640x240+0+240 -colorspace Gray -format "%[fx:standard_deviation]" info:)
  change=$(ground_change before now)
  (( $(awk -v b="$bottom" -v t="$texture" -v c="$change" 'BEGIN { print (b > 0.15 && t > 0.05 && c < 0.01) }') ))
}

start_game
launch_windowed_640 "$review/session_dialog.png"
wait_until_lit 30 || fail "the title sequence does not show"
click_left                 # a click skips the title sequence to its end
sleep 1.5
shot session_title

cursor_by 0 -32            # up 0.1 from the centre: "Play"
click_left
rm -f "$review/now.png" "$review/before.png"
wait_for settled 60 || fail "the town's opening flight did not end"
mv "$review/before.png" "$review/session_town.png"
mv "$review/now.png" "$review/session_town_still.png"
still=$(ground_change session_town session_town_still)

cursor_by 128 -64          # a point on the ground up and to the right
click_left
sleep 1.5
shot session_walk
walked=$(ground_change session_town_still session_walk)
(( $(awk -v c="$walked" 'BEGIN { print (c > 0.08) }') )) || fail "the wizard did not walk after the click ($walked)"

hold_key Escape
sleep 3.5                  # the pause screen darkens over 3 s
shot session_pause
(( $(awk -v p="$(brightness session_pause)" -v w="$(brightness session_walk)" 'BEGIN { print (p < w * 0.75) }') )) ||
  fail "no pause screen after Escape"

hold_key F12
expect_exit_zero 20 "F12"
echo "e2e: dialog, title, Play, town, a walk, the pause menu and F12: passed (ground changed $still, then $walked)"
