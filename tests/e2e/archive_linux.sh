#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the .tar.gz as a player gets it. Packs it with CPack, unpacks
# it in a folder whose name has spaces, and checks that it holds one folder
# named after the game and version with the read-me, the licences, the list
# of libraries (naming every library the program links) and the launcher.
# Then starts the launcher from another folder under a virtual display:
# the game finds its data inside the unpacked folder, reaches the title
# screen (screenshot), and F12 ends it with code 0.
# Usage: archive_linux.sh CPACK_CONFIG VERSION REVIEW_DIR
set -euo pipefail
config=$1 version=$2 review=$3
mkdir -p "$review"
source "$(dirname "$0")/session.sh"
touch "$work/game.log"

cpack --config "$config" -G TGZ -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
name=vorthanix-$version-linux-$(uname -m)
archive=$work/pkg/$name.tar.gz
[[ -f "$archive" ]] || fail "no $name.tar.gz: $(ls "$work/pkg")"
echo "archive: $(basename "$archive"), $(stat -c %s "$archive") bytes"
top=$(tar tzf "$archive" | cut -d/ -f1 | sort -u)
[[ "$top" == "$name" ]] || fail "the archive's top level is not one folder $name: $top"

unpacked="$work/my games/un packed"
mkdir -p "$unpacked"
tar xzf "$archive" -C "$unpacked"
folder="$unpacked/$name"
for f in README.txt LICENSE COPYRIGHT LIBRARIES.txt games/vorthanix share/games/vorthanix/data/font/font.bmp; do
  [[ -f "$folder/$f" ]] || fail "the archive lacks $f"
done
[[ -x "$folder/vorthanix" ]] || fail "the archive has no launcher"
grep -q "GNU GENERAL PUBLIC LICENSE" "$folder/LICENSE" || fail "LICENSE is not the GPL"
for soname in $(readelf -d "$folder/games/vorthanix" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
  grep -qF "  $soname" "$folder/LIBRARIES.txt" || fail "LIBRARIES.txt does not name $soname"
done

# The launcher, started from a folder without data.
game=$folder/vorthanix root=$work/elsewhere
mkdir -p "$root"
start_game
launch_windowed_640
cwd=$(readlink "/proc/$game_pid/cwd")  # the launcher has become the program (exec)
[[ "$cwd" == "$(realpath "$folder/share/games/vorthanix")" ]] || fail "the game works in $cwd"
wait_for_still_title "$review/archive_title.png"

xdotool mousemove --window "$game_window" 320 240
hold_key F12
expect_exit_zero 20 "F12"
echo "e2e: the .tar.gz unpacked in a folder with spaces into $name/ with read-me, licences, library list and launcher; the launcher reached the title and F12 ended it with 0: passed"
