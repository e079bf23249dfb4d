#!/usr/bin/env bash
# End to end: the real game under a virtual display. Picks windowed 800 x 600
# in the start-up dialog, launches, finds the game window at that client
# size, closes it like a window manager would and expects exit code 0.
# Usage: launch_windowed.sh VORTHANIX X_CLOSE DATA_ROOT REVIEW_DIR
set -euo pipefail
game=$1 xclose=$2 root=$3 review=$4
mkdir -p "$review"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, whatever number is free.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# Sound goes to a file.
printf '[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = %s/out.wav\n' "$work" >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf"

cd "$root"
"$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)

find_window() {  # name, expected geometry or "" -> window id
  for _ in $(seq 100); do
    for id in $(xdotool search --name "$1" 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')
      if [[ -z "$2" || "$geometry" == "$2" ]]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

dialog=$(find_window Vorthanix 497x307) || { echo "no start-up dialog"; cat "$work/game.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
click 120 126   # 800 x 600
click 120 257   # full screen off
import -window root -crop 497x307+"$X"+"$Y" "$review/dialog.png"
click 119 292   # Launch

game_window=$(find_window Vorthanix 800x600) || { echo "no 800 x 600 game window"; cat "$work/game.log"; exit 1; }
size=$(xwininfo -id "$game_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$size" == 800x600 ]] || { echo "game window is $size"; exit 1; }
# The icon is set right after the window appears: give it a moment.
icon=
for _ in $(seq 50); do
  xprop -id "$game_window" _NET_WM_ICON | grep -q "Icon (128 x 128)" && { icon=1; break; }
  sleep 0.1
done
[[ -n "$icon" ]] || { echo "the window has no 128 x 128 icon"; exit 1; }
sleep 1
import -window "$game_window" "$review/game.png"

"$xclose" "$game_window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not exit after the close request"; exit 1; fi
set +e
wait "$game_pid"
code=$?
set -e
[[ $code -eq 0 ]] || { echo "exit code $code"; cat "$work/game.log"; exit 1; }
echo "e2e: dialog, 800 x 600 window and clean exit: passed"
