#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Window events with the real game on a virtual display of its own, while
# playing in the town: minimised and restored, the focus lost and regained,
# resized, and the same in full screen. After each the game must still run
# and draw, the keyboard must work again (Escape opens the pause screen,
# F12 ends the game with code 0), and while minimised it must not spin a
# core. There is no window manager here: minimising is done as one does it,
# by unmapping the window, and the focus goes to the desktop (the root window).
# Usage: scripts/window-events.sh [BUILD_DIR, default build]
# Screenshots go to BUILD_DIR/review/window-events/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ninja -C "$build" vorthanix >/dev/null
game=$PWD/$build/vorthanix root=$PWD/$build
review=$PWD/$build/review/window-events
source tests/e2e/session.sh
mkdir -p "$review"

shot() { import -window "$game_window" "$review/$1.png"; }
brightness() { convert "$review/$1.png" -colorspace Gray -format "%[fx:mean]" info:; }
# Share of pixels that differ between two screenshots of the same size.
change() {
  local n
  n=$(compare -metric AE -fuzz 8% "$review/$1.png" "$review/$2.png" null: 2>&1 || true)
  awk -v n="${n%% *}" -v p="$(identify -format '%[fx:w*h]' "$review/$1.png")" 'BEGIN { printf "%.3f", n / p }'
}
cursor_by() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.3; }
click_left() { xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.3; }
# Percent of one core the game used over $1 seconds.
cpu() {
  local t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  sleep "$1"
  t1=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  echo $(((t1 - t0) * 100 / ($1 * $(getconf CLK_TCK))))
}
alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended after $1"; }
desktop=$(xwininfo -root | awk '/Window id:/ {print $4}')

# Title, Play, the town after its opening flight. The game's cursor moves
# by relative motion, half the window's width per view unit: "Play" is 0.1
# above the centre.
play_town() {
  local width
  width=$(xdotool getwindowgeometry "$game_window" | awk '/Geometry/ {split($2, g, "x"); print g[1]}')
  xdotool windowfocus --sync "$game_window" 2>/dev/null || true
  sleep 2
  click_left
  sleep 1.5
  cursor_by 0 $((-width / 20))
  click_left
  sleep 12
}
# Escape darkens the screen into the pause menu and Escape again leaves it.
check_keys() {
  shot "$1-before"
  hold_key Escape
  sleep 3.5
  shot "$1-pause"
  (( $(awk -v p="$(brightness "$1-pause")" -v w="$(brightness "$1-before")" 'BEGIN { print (p < w * 0.75) }') )) ||
    fail "$1: Escape does not reach the game"
  hold_key Escape
  sleep 1
}
minimise_and_restore() {
  local busy idle
  busy=$(cpu 3)
  xdotool windowunmap --sync "$game_window"
  sleep 1
  idle=$(cpu 5)
  alive "$1: minimising"
  echo "$1: $busy % of a core while shown, $idle % while minimised"
  ((idle < 90)) || fail "$1: the game spins a core while minimised ($idle %)"
  xdotool windowmap --sync "$game_window"
  xdotool windowfocus --sync "$game_window"  # a window manager gives the restored window the focus
  sleep 2
  alive "$1: restoring"
  check_keys "$1-restored"
}
lose_and_regain_focus() {
  xdotool windowfocus --sync "$desktop" 2>/dev/null || xdotool windowfocus "$desktop"
  sleep 2
  alive "$1: losing the focus"
  # A windowed game minimises itself when it loses the focus; show it again.
  xdotool windowmap --sync "$game_window" 2>/dev/null || true
  xdotool windowactivate --sync "$game_window" 2>/dev/null || xdotool windowfocus --sync "$game_window"
  sleep 2
  alive "$1: regaining the focus"
  check_keys "$1-refocused"
}

# Windowed 640 x 480.
start_game
launch_windowed_640
play_town
minimise_and_restore windowed
lose_and_regain_focus windowed
xdotool windowsize --sync "$game_window" 800 600
sleep 2
alive "resizing"
shot resized-a
sleep 1
shot resized-b
size=$(identify -format '%wx%h' "$review/resized-a.png")
[[ $size == 800x600 ]] || fail "resized to $size, not 800x600"
# The whole new area is drawn: its lower right corner is not black.
corner=$(convert "$review/resized-a.png" -crop 160x120+640+480 +repage -colorspace Gray -format "%[fx:mean]" info:)
(( $(awk -v c="$corner" 'BEGIN { print (c > 0.03) }') )) || fail "the resized window is not drawn to its corner"
check_keys resized
hold_key F12
expect_exit_zero 20 "F12 in the window"
echo "windowed: minimised, restored, focus lost and regained, resized to 800 x 600: still playing, keys work, F12 ends"

# Full screen (the dialog's default) at 640 x 480.
start_game
find_dialog
dialog_click 119 292   # Launch
game_window=$(find_window Vorthanix "") || fail "no full-screen game window"
play_town
minimise_and_restore fullscreen
lose_and_regain_focus fullscreen
hold_key F12
expect_exit_zero 20 "F12 in full screen"
echo "full screen: minimised, restored, focus lost and regained: still playing, keys work, F12 ends"
