#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: full screen at 640 x 480 with the real game on virtual 16:9
# and 21:9 screens, which keep their mode: the 4:3 picture fills the
# screen's height, centred, with black bars left and right. A click on
# "Play", moved there by relative motion in the picture's units, must start
# the game. Screenshots: REVIEW_DIR/letterbox-WxH-{title,town}.png.
# Usage: letterbox.sh VORTHANIX DATA_ROOT REVIEW_DIR
set -euo pipefail
game=$1 root=$2 review=$3
here=$(dirname "$0")
mkdir -p "$review"

# The mean brightness (0..1) of a WxH+X+Y piece of a screenshot.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }

one_screen() {  # WIDTH HEIGHT
  local width=$1 height=$2 name=$1x$2
  local picture=$((height * 4 / 3)) left
  left=$(((width - picture) / 2))
  (
    screen=${width}x${height}
    source "$here/session.sh"
    rm -rf "$XDG_CONFIG_HOME"
    (cd "$root" && exec env --default-signal=INT "$game" --fullscreen --size 640x480 --no-dialog --no-sound) \
      >"$work/game.log" 2>&1 &
    game_pid=$!
    pids+=($game_pid)
    game_window=$(find_window Vorthanix "") || fail "no full-screen game window"
    wait_until_lit 30 || fail "$name: the game draws nothing"
    xdotool mousedown 1; sleep 0.3; xdotool mouseup 1  # past the title sequence
    sleep 3
    # "Play" is 0.1 view units above the centre: half the picture's width a unit.
    xdotool mousemove_relative -- 0 $((-picture / 20)); sleep 0.5
    import -window root "$review/letterbox-$name-title.png"
    xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
    sleep 15
    import -window root "$review/letterbox-$name-town.png"
    hold_key F12
    expect_exit_zero 20 "F12"
    for shot in title town; do
      local f="$review/letterbox-$name-$shot.png" bars inside
      bars=$(awk -v a="$(mean "$f" "${left}x${height}+0+0")" \
                 -v b="$(mean "$f" "$((width - left - picture))x${height}+$((left + picture))+0")" 'BEGIN { print a + b }')
      inside=$(mean "$f" "${picture}x${height}+${left}+0")
      echo "$name $shot: bars $bars, picture $inside ($f)"
      (( $(awk -v b="$bars" 'BEGIN { print (b == 0) }') )) || fail "$name $shot: the bars are not black"
      (( $(awk -v i="$inside" 'BEGIN { print (i > 0.05) }') )) || fail "$name $shot: the picture is dark"
    done
    # The town's sky and ground are far brighter than the night title.
    (( $(awk -v t="$(mean "$review/letterbox-$name-title.png" "${picture}x${height}+${left}+0")" \
             -v p="$(mean "$review/letterbox-$name-town.png" "${picture}x${height}+${left}+0")" 'BEGIN { print (p > t * 1.5) }') )) ||
      fail "$name: the click on Play did not start the game"
  )
}

one_screen 1920 1080
one_screen 2560 1080
echo "letterboxed at 16:9 and 21:9: bars black, Play hit where it is drawn"
