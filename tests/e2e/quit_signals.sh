#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: Ctrl-C (SIGINT) and SIGTERM end the real game with code 0,
# both while the start-up dialog waits and while the game runs; a title that
# another program gives the game window comes back at once.
# Usage: quit_signals.sh VORTHANIX DATA_ROOT REVIEW_DIR
set -euo pipefail
game=$1 root=$2 review=$3
source "$(dirname "$0")/session.sh"
mkdir -p "$review"

for signal in INT TERM; do
  start_game
  find_dialog
  kill -s "$signal" "$game_pid"
  expect_exit_zero 10 "SIG$signal in the start-up dialog"
  grep -q . "$work/game.log" && fail "SIG$signal in the dialog printed something"

  start_game
  launch_windowed_640
  wait_until_lit 30 || fail "the game shows nothing"
  if [[ $signal == TERM ]]; then
    # Into the town: the signal comes with a level loaded, in its opening flight.
    xdotool mousemove_relative -- 0 -32 mousedown 1; sleep 0.3; xdotool mouseup 1  # "Play"
    sleep 5
    import -window "$game_window" "$review/signal_town_flight.png"
    middle=$(convert "$review/signal_town_flight.png" -crop 640x160+0+160 -colorspace Gray -format "%[fx:mean]" info:)
    (( $(awk -v m="$middle" 'BEGIN { print (m > 0.4) }') )) || fail "not in the town's flight ($middle)"
  else
    # Another program renames the window: the next frame sets the title again.
    xdotool set_window --name "Renamed" "$game_window"
    back=
    for _ in $(seq 20); do
      sleep 0.1
      [[ "$(xdotool getwindowname "$game_window")" == Vorthanix ]] && { back=1; break; }
    done
    [[ -n "$back" ]] || fail "the renamed window did not get its title back"
  fi
  kill -s "$signal" "$game_pid"
  expect_exit_zero 20 "SIG$signal while playing"
done
echo "e2e: Ctrl-C and SIGTERM in the dialog and while playing end with 0; the title comes back: passed"
