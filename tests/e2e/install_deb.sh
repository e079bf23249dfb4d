#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the Debian packages as a player gets them. Builds them with
# CPack: vorthanix (the program, for this architecture), vorthanix-data
# (architecture all) and vorthanix-dbg (the program's debug information),
# all xz-compressed. Checks their file lists, dependencies and the
# program's hardening, runs lintian on them (pedantic and experimental tags
# too: only overridden tags, each with its reason, may remain), unpacks them
# into a scratch root, validates
# the desktop entry, the AppStream metainfo, the icons and the manual page
# there, then starts the installed game from another folder under a virtual
# display: it works in its installed data folder, reaches the title screen
# (screenshot), and F12 ends it with code 0.
# Usage: install_deb.sh CPACK_CONFIG DATA_DIR APP_ID GAMES_DIR SHARE_DIR REVIEW_DIR VERSION
set -euo pipefail
config=$1 data=$2 appid=$3 gamesdir=$4 sharedir=$5 review=$6 version=$7
mkdir -p "$review"
source "$(dirname "$0")/session.sh"
touch "$work/game.log"

cpack --config "$config" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/pkg/vorthanix_${version}_$arch.deb
data_deb=$work/pkg/vorthanix-data_${version}_all.deb
dbg_deb=$work/pkg/vorthanix-dbg_${version}_$arch.deb
made=$(cd "$work/pkg" && ls ./*.deb | LC_ALL=C sort)
expected=$(printf './%s\n' "$(basename "$deb")" "$(basename "$data_deb")" "$(basename "$dbg_deb")" | LC_ALL=C sort)
[[ "$made" == "$expected" ]] || fail "expected the three packages, found: $made"
for d in "$deb" "$data_deb" "$dbg_deb"; do
  echo "package: $(basename "$d"), $(stat -c %s "$d") bytes, $(ar t "$d" | grep '^data\.tar' | tr '\n' ' ')"
  ar t "$d" | grep -qx data.tar.xz || fail "$(basename "$d") is not xz-compressed"
done
[[ $(dpkg-deb -f "$data_deb" Architecture) == all ]] || fail "vorthanix-data is not architecture all"

# Every file, and nothing else, in the package that should hold it.
files_of() { dpkg-deb -c "$1" | awk '$1 ~ /^-/ {print $6}' | sort; }
docs_of() { printf '%s\n' "./usr/share/doc/$1/changelog.gz" "./usr/share/doc/$1/copyright"; }
{
  printf '%s\n' "./usr/$gamesdir/vorthanix" ./usr/share/applications/vorthanix.desktop \
    "./usr/share/metainfo/$appid.metainfo.xml" ./usr/share/man/man6/vorthanix.6.gz
  for size in 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/vorthanix.png"; done
  docs_of vorthanix
} | sort >"$work/expected.program"
{
  (cd "$data" && find . -type f ! -name .generated | sed "s|^\./|./usr/$sharedir/data/|")
  docs_of vorthanix-data
  echo ./usr/share/lintian/overrides/vorthanix-data
} | sort >"$work/expected.data"
{
  echo "./usr/lib/debug/usr/$gamesdir/vorthanix.debug"
  docs_of vorthanix-dbg
  echo ./usr/share/lintian/overrides/vorthanix-dbg
} | sort >"$work/expected.dbg"
for kind in program:$deb data:$data_deb dbg:$dbg_deb; do
  files_of "${kind#*:}" | diff "$work/expected.${kind%%:*}" - >"$work/files.diff" ||
    { cat "$work/files.diff"; fail "file list of $(basename "${kind#*:}") differs (< missing, > extra)"; }
done
grep -qE "^-rwxr-xr-x root/root .* \./usr/$gamesdir/vorthanix$" <<<"$(dpkg-deb -c "$deb")" ||
  fail "the program is not an executable owned by root"

# Lintian, every tag shown; its overrides are listed with their reasons.
command -v lintian >/dev/null || fail "lintian is missing: scripts/setup.sh --tests installs it"
lintian_status=0
lintian -E --pedantic -I --show-overrides \
  "$deb" "$data_deb" "$dbg_deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$work/lintian.log" | tee "$review/lintian.txt"
(( lintian_status == 0 )) && ! grep -qE '^[EWIPX]: ' "$work/lintian.log" || fail "lintian found faults"

for d in "$deb" "$data_deb" "$dbg_deb"; do dpkg-deb -x "$d" "$work/root"; done
prefix=$work/root/usr
program=$prefix/$gamesdir/vorthanix

# The debug information belongs to this very program.
[[ $(readelf -n "$program" | grep "Build ID") == $(readelf -n "$prefix/lib/debug/usr/$gamesdir/vorthanix.debug" | grep "Build ID") ]] ||
  fail "vorthanix.debug is not the program's"
readelf -S "$program" | grep -q '\.debug_info' && fail "the installed program is not stripped"

# Hardened as Debian builds: position-independent, relocations read-only and
# bound at start, the stack protector and fortified functions in use.
[[ $(readelf -d "$program") == *"Flags: NOW PIE"* ]] || fail "the program is not a PIE bound at start"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
imports=$(nm -D "$program")
grep -q " __stack_chk_fail" <<<"$imports" || fail "the program is built without the stack protector"
grep -qE " __[a-z]+_chk@" <<<"$imports" || fail "the program uses no fortified functions"

# Each library the program links comes from a package the .deb depends on;
# libgl1 too, which SDL opens at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -qF "vorthanix-data (= $version)" <<<"$depends" || fail "vorthanix does not depend on its own version of the data"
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
for size in 32 48 64 128 256; do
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

wait_for_still_title "$review/installed_title.png"

xdotool mousemove --window "$game_window" 320 240
hold_key F12
expect_exit_zero 20 "F12"
echo "e2e: the three .deb built, file lists, dependencies, lintian, desktop files valid; installed game reached the title from another folder and F12 ended it with 0: passed"
