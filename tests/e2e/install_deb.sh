#!/usr/bin/env bash
# End to end: the .deb as a player gets it. Builds it with CPack, checks its
# file list and its dependencies, unpacks it into a scratch root, validates
# the desktop entry, the AppStream metainfo, the icons and the manual page
# there, then starts the installed game from another folder under a virtual
# display: it works in its installed data folder, reaches the title screen
# (screenshot), and F12 ends it with code 0.
# Usage: install_deb.sh CPACK_CONFIG DATA_DIR APP_ID GAMES_DIR SHARE_DIR REVIEW_DIR
set -euo pipefail
config=$1 data=$2 appid=$3 gamesdir=$4 sharedir=$5 review=$6
mkdir -p "$review"
source "$(dirname "$0")/session.sh"
touch "$work/game.log"

cpack --config "$config" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/pkg/vorthanix_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Every file, and nothing else: the program, the desktop files and the build's data.
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 ~ /^-/ {print $6}' "$work/contents" | sort >"$work/files"
{
  printf '%s\n' "./usr/$gamesdir/vorthanix" ./usr/share/applications/vorthanix.desktop \
    "./usr/share/metainfo/$appid.metainfo.xml" ./usr/share/man/man6/vorthanix.6.gz
  for size in 32 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/vorthanix.png"; done
  (cd "$data" && find . -type f ! -name .generated | sed "s|^\./|./usr/$sharedir/data/|")
} | sort >"$work/expected"
diff "$work/expected" "$work/files" >"$work/files.diff" || { cat "$work/files.diff"; fail "file list differs (< missing, > extra)"; }
grep -qE "^-rwxr-xr-x root/root .* \./usr/$gamesdir/vorthanix$" "$work/contents" ||
  fail "the program is not an executable owned by root"

dpkg-deb -x "$deb" "$work/root"
prefix=$work/root/usr
program=$prefix/$gamesdir/vorthanix

# Each library the program links comes from a package the .deb depends on;
# libgl1 too, which SDL opens at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
named=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g')
needs=(libgl1)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for soname in $(readelf -d "$program" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
  owner=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | sed -n '1s/[:,].*//p')
  [[ -n "$owner" ]] || fail "no package holds $soname"
  needs+=("$owner")
done
for p in "${needs[@]}"; do
  grep -qxF "$p" <<<"$named" || fail "Depends does not name $p"
done

desktop-file-validate "$prefix/share/applications/vorthanix.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$prefix/share/metainfo/$appid.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "metainfo invalid"; }
for size in 32 64 128 256; do
  got=$(identify -format '%wx%h %[channels]' "$prefix/share/icons/hicolor/${size}x${size}/apps/vorthanix.png")
  [[ "$got" == "${size}x${size} srgba" ]] || fail "icon ${size}x${size} is $got"
done
warnings=$(zcat "$prefix/share/man/man6/vorthanix.6.gz" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)
[[ -z "$warnings" ]] || fail "manual page: $warnings"

# The installed game, started from a folder without data.
game=$program root=$work/elsewhere
mkdir -p "$root"
start_game
launch_windowed_640
cwd=$(readlink "/proc/$game_pid/cwd")
[[ "$cwd" == "$(realpath "$prefix/$sharedir")" ]] || fail "the game works in $cwd"

# The title sequence ends 10 s in, on a still picture: wait for two equal
# frames that are not black.
sleep 9
settled=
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
cp "$work/b.png" "$review/installed_title.png"
[[ -n "$settled" ]] || fail "the title screen did not settle (last frame in $review/installed_title.png)"

xdotool mousemove --window "$game_window" 320 240
hold_key F12
expect_exit_zero 20 "F12"
echo "e2e: .deb built, file list, dependencies, desktop files valid; installed game reached the title from another folder and F12 ended it with 0: passed"
