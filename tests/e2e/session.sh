# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts (sourced): a virtual display of our own,
# sound into a file, the real game started from its data folder, and the
# start-up dialog answered with windowed 640 x 480.
# The sourcing script sets: game (the executable), root (the data folder).

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, whatever number is free.
# The screen is 1280 x 1024 unless the sourcing script sets screen=WxH.
Xvfb -displayfd 3 -noreset -screen 0 "${screen:-1280x1024}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# Sound goes to a file.
printf '[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = %s/out.wav\n' "$work" >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf"

# The remembered settings in a folder of our own, never the developer's;
# each start is a fresh player's (start_game clears them), so the dialog
# opens on its defaults.
export XDG_CONFIG_HOME="$work/config"

# Starts the game in the background as a terminal would start it in the
# foreground: with the default handling of Ctrl-C (a background job of a
# script ignores it otherwise). Sets game_pid. The full picture, though
# Xvfb's renderer is a software one: the screenshots show what a player
# with a graphics card sees.
start_game() {
  rm -rf "$XDG_CONFIG_HOME"
  (cd "$root" && exec env --default-signal=INT "$game" --quality full) >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
}

find_window() {  # name, expected geometry or "" -> window id
  local id geometry
  for _ in $(seq 300); do  # up to 30 s: a loaded machine starts slowly
    for id in $(xdotool search --name "$1" 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')
      if [[ -z "$2" || "$geometry" == "$2" ]]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

fail() {
  echo "$1"
  cat "$work/game.log"
  exit 1
}

# Waits for the dialog. Sets dialog and its position X, Y.
find_dialog() {
  dialog=$(find_window Vorthanix 497x307) || fail "no start-up dialog"
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
}

dialog_click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }

# Answers the dialog with windowed 640 x 480 and waits for the game window.
# Sets game_window.
launch_windowed_640() {
  find_dialog
  dialog_click 120 257   # full screen off (640 x 480 is the default)
  if [[ -n "${1:-}" ]]; then import -window root -crop 497x307+"$X"+"$Y" "$1"; fi
  dialog_click 119 292   # Launch
  game_window=$(find_window Vorthanix 640x480) || fail "no 640 x 480 game window"
}

# Waits up to $1 seconds until the game window shows more than black (the
# title sequence has begun: the game runs its frames).
wait_until_lit() {
  local b
  for _ in $(seq $(($1 * 2))); do
    import -window "$game_window" "$work/lit.png" 2>/dev/null || true
    b=$(convert "$work/lit.png" -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null || echo 0)
    (( $(awk -v b="$b" 'BEGIN { print (b > 0.05) }') )) && return 0
    sleep 0.5
  done
  return 1
}

# The title sequence ends 10 s in, on a still picture: waits for two equal
# frames that are not black and keeps the last one in $1.
wait_for_still_title() {
  sleep 9
  local settled=
  for _ in $(seq 40); do
    import -window "$game_window" "$work/a.png"
    sleep 0.5
    import -window "$game_window" "$work/b.png"
    if [[ $(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true) == 0 &&
          $(convert "$work/b.png" -format '%[fx:mean > 0.05]' info:) == 1 ]]; then
      settled=1
      break
    fi
  done
  cp "$work/b.png" "$1"
  [[ -n "$settled" ]] || fail "the title screen did not settle (last frame in $1)"
}

# Holds a key long enough for the game's once-a-frame keyboard poll.
hold_key() {
  xdotool keydown "$1"
  sleep "${2:-0.4}"
  xdotool keyup "$1"
  sleep 0.3
}

# Waits up to $1 seconds for the game to end and checks its exit code.
expect_exit_zero() {
  local what=$2
  for _ in $(seq $(($1 * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after $what"
  local code=0
  wait "$game_pid" || code=$?
  [[ $code -eq 0 ]] || fail "exit code $code after $what"
}
