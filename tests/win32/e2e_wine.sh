#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end under Wine: the player's .zip unpacked (in a folder with spaces), its vorthanix.exe
# started from another folder on a virtual display (it finds data/ beside
# itself), its sound captured from ALSA's output. Escape leaves the start-up
# dialog open;
# through the dialog resource's buttons to a 640 x 480 window; the title with
# its music; "Play"; the town after the opening flight; a click on the
# ground that makes the wizard walk; Escape and the pause menu; F12 and exit
# code 0. Then once more without any
# sound driver: the sound system's message, and the program ends when it is
# answered. Screenshots go to REVIEW_DIR.
# Usage: e2e_wine.sh PREFIX ZIP REVIEW_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
prefix=$1 zip=$2 review=$3
mkdir -p "$review"
review=$(cd "$review" && pwd)
work=$(mktemp -d)
trap 'vx_wine_end "$work"; rm -rf "$work"' EXIT
fail() { echo "e2e (Wine): $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

# ---- the package -----------------------------------------------------------
# Unpacked in a folder whose name has spaces: one folder named as the .zip,
# holding the program, its data, the read-me and the licences (Windows line ends).
unpacked="$work/my games/un packed"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
name=$(basename "$zip" .zip)
[[ "$(ls -A "$unpacked")" == "$name" ]] || fail "the .zip does not hold one folder $name: $(ls -A "$unpacked")"
game_dir=$unpacked/$name
for f in vorthanix.exe README.txt LICENSE.txt COPYRIGHT.txt data/font/font.bmp data/music/theme.wav \
         data/maps/town/heightmap.bmp; do
  [[ -f "$game_dir/$f" ]] || fail "the package lacks $f"
done
for f in README.txt LICENSE.txt COPYRIGHT.txt; do
  [[ $(grep -c $'\r$' "$game_dir/$f") == $(wc -l <"$game_dir/$f") ]] || fail "$f has lines without Windows line ends"
done

vx_wine_env "$work" "$prefix" "$work/capture.wav"
vx_xvfb "$work"
base_overrides=$WINEDLLOVERRIDES

shot() { import -window root "$review/$1.png"; }
# Mean brightness (0..1) of a rectangle of the screen: W H X Y.
brightness() { import -window root -crop "$1x$2+$3+$4" +repage -colorspace gray -format '%[fx:mean]' info:; }
# How much redder than green a rectangle is (-1..1): W H X Y.
redness() { import -window root -crop "$1x$2+$3+$4" +repage -format '%[fx:mean.r-mean.g]' info:; }
# Root-mean-square difference (0..1) of two screenshots.
difference() { { compare -metric RMSE "$review/$1.png" "$review/$2.png" null: 2>&1 || true; } | sed -E 's/.*\((.*)\).*/\1/'; }
greater() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Holds a button or key long enough for the input snapshot of a slow frame
# (a loaded machine) to see it.
press() { xdotool mousedown 1; sleep 0.6; xdotool mouseup 1; sleep 0.3; }
key() { xdotool keydown "$1"; sleep 0.6; xdotool keyup "$1"; sleep 0.3; }
# Every wait has a deadline in seconds, however slow each look is.
window_of() {  # name [excluded ids] -> id of a window of that name, within 60 s
  local deadline=$((SECONDS + 60))
  while (( SECONDS < deadline )); do
    for id in $(xdotool search --name "$1" 2>/dev/null); do
      [[ " ${2:-} " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}
step() { echo "e2e (Wine), ${SECONDS} s: $*"; }
start_game() {
  # Each run a fresh player: no remembered settings in the shared prefix.
  find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name Vorthanix -exec rm -rf {} + 2>/dev/null || true
  (cd "$work" && exec wine "$game_dir/vorthanix.exe") >"$work/game.log" 2>&1 &
  game_pid=$!
}
wait_exit() {  # sets exit_code: the game's, or 99 when it is still running after 30 s
  exit_code=99
  local deadline=$((SECONDS + 30))
  while (( SECONDS < deadline )); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$game_pid" 2>/dev/null && return 0
  exit_code=0
  wait "$game_pid" || exit_code=$?
}
# Clicks control (x, y, w, h in dialog units) of the dialog at DX, DY (its
# client area) with SX, SY pixels per unit.
click_control() {
  local cx cy
  cx=$(awk -v x="$1" -v w="$3" -v s="$SX" 'BEGIN { printf "%d", (x + w / 2) * s }')
  cy=$(awk -v y="$2" -v h="$4" -v s="$SY" 'BEGIN { printf "%d", (y + h / 2) * s }')
  xdotool mousemove $((DX + cx)) $((DY + cy)) click 1
  sleep 0.3
}

# ---- the dialog -------------------------------------------------------------
start_game
dialog=$(window_of Vorthanix) || fail "no start-up dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
frame=3  # the modal frame Wine draws around the client area
DX=$((X + frame)) DY=$((Y + frame))
SX=$(awk -v w="$WIDTH" -v f=$frame 'BEGIN { print (w - 2 * f) / 221 }')
SY=$(awk -v h="$HEIGHT" -v f=$frame 'BEGIN { print (h - 2 * f) / 136 }')
shot dialog
xdotool mousemove $((DX + 400)) $((DY + 150))
key Escape                   # the dialog ignores Escape: Launch is its only way out
xdotool search --name Vorthanix | grep -qx "$dialog" || fail "Escape closed the start-up dialog"
click_control 22 38 63 10    # 640 x 480 (1001)
click_control 22 109 63 10   # full screen off (1007)
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$review/dialog-windowed.png"
click_control 27 124 53 11   # Launch (1)

# ---- the game window --------------------------------------------------------
game=$(window_of Vorthanix "$dialog") || fail "no game window"
eval "$(xdotool getwindowgeometry --shell "$game")"
(( WIDTH >= 640 && WIDTH <= 660 && HEIGHT >= 480 && HEIGHT <= 520 )) ||
  fail "the game window is ${WIDTH}x${HEIGHT}, not a frame around 640 x 480"
# The client area: Wine's frame is even at the sides and bottom, the caption on top.
side=$(((WIDTH - 640) / 2))
CX=$((X + side)) CY=$((Y + HEIGHT - side - 480))
centre_x=$((CX + 320)) centre_y=$((CY + 240))

# ---- the title and its music ------------------------------------------------
step "game window; waiting for the title"
deadline=$((SECONDS + 120))
while (( SECONDS < deadline )); do
  greater "$(brightness 400 100 $((CX + 120)) $((CY + 20)))" 0.08 && break
  sleep 0.5
done
greater "$(brightness 400 100 $((CX + 120)) $((CY + 20)))" 0.08 || fail "no title screen"
xdotool mousemove $centre_x $centre_y  # the game's cursor starts at the centre: no motion yet
press                                  # skips the title's opening
sleep 2
shot title
cp "$work/capture.wav" "$work/title.wav"
music=$(sox --ignore-length "$work/title.wav" -n trim 2 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
greater "${music:-0}" 0.01 || fail "no music at the title (RMS ${music:-none})"
echo "title music: RMS $music"

# ---- Play, the flight, the town ---------------------------------------------
# Mouse motion reaches the game through DirectInput: 320 pixels are one view
# unit at 640 x 480; "Play" is 0.1 units above the centre.
xdotool mousemove_relative -- 0 -32
sleep 0.5
press
step "Play clicked; waiting for the town"
town=0
deadline=$((SECONDS + 150))
while (( SECONDS < deadline )); do
  sleep 0.5
  # Playing: the health bar, red along the left edge, shows only then.
  if greater "$(redness 10 100 $((CX + 3)) $((CY + 200)))" 0.4; then town=1; break; fi
done
(( town )) || { shot no-town; fail "no town after Play"; }
sleep 1
shot town
sleep 1
shot town-still

# ---- a click on the ground: the wizard walks ---------------------------------
xdotool mousemove_relative -- 112 16   # to (0.35, 0.05): the ground right of the wizard
sleep 0.3
press
sleep 1.5
shot walk
still=$(difference town town-still)
walked=$(difference town-still walk)
echo "picture change: still $still, after the click $walked"
greater "$walked" "$(awk -v s="$still" 'BEGIN { print (2 * s > 0.04) ? 2 * s : 0.04 }')" || fail "the view did not follow a walk"

# ---- Escape: the pause menu; F12: the end -----------------------------------
step "walked; Escape"
key Escape
sleep 1
shot pause
paused=$(difference walk pause)
greater "$paused" 0.03 || fail "no pause menu after Escape ($paused)"
key F12
wait_exit
(( exit_code == 0 )) || fail "exit code $exit_code after F12"
echo "e2e (Wine): dialog, 640 x 480 window, title music, Play, town, walk, pause, F12 with code 0: passed"

# ---- without any sound output -------------------------------------------------
step "again without a sound driver"
export WINEDLLOVERRIDES="$base_overrides;winealsa.drv,wineoss.drv=d"
start_game
dialog=$(window_of Vorthanix) || fail "no start-up dialog (no sound)"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
DX=$((X + frame)) DY=$((Y + frame))
click_control 22 109 63 10   # full screen off
click_control 27 124 53 11   # Launch
box=$(window_of "ERROR!") || fail "no message from the sound system"
shot no-sound
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
key Return
wait_exit
(( exit_code != 99 )) || fail "the game went on after the sound system's message"
echo "e2e (Wine): without sound output the message shows and the program ends (code $exit_code): passed"
