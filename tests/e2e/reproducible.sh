#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checkout's last commit (changes not committed are not in it), cloned
# at two places of different path lengths, builds bit-identical packages:
# the .debs, the .tar.gz and (with MinGW-w64) the Windows .zip. Each clone
# builds only the game, its content and the packages. When a package
# differs, names the files inside that differ.
# Usage: reproducible.sh SOURCE_DIR [JOBS]
set -euo pipefail
source_dir=$1
jobs=${2:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$source_dir" rev-parse HEAD)
windows=0
command -v x86_64-w64-mingw32-g++-posix >/dev/null && windows=1

build() {  # clone folder, packages folder
  local tree=$1 out=$2 start=$SECONDS
  git clone -q "$source_dir" "$tree"
  git -C "$tree" checkout -q --detach "$commit"
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF -DVX_BENCH=OFF >/dev/null
  ninja -C "$tree/build" -j"$jobs" vorthanix vx_package_files >"$work/ninja.log" || { cat "$work/ninja.log"; exit 1; }
  cpack --config "$tree/build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
  if (( windows )); then
    cmake -S "$tree" -B "$tree/build-win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64-x86_64.cmake" -DVX_HOST_BUILD="$tree/build" -DVX_TESTS=OFF >/dev/null
    ninja -C "$tree/build-win" -j"$jobs" >"$work/ninja.log" || { cat "$work/ninja.log"; exit 1; }
    cpack --config "$tree/build-win/CPackConfig.cmake" -G ZIP -B "$out" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log"; exit 1; }
  fi
  rm -rf "$out/_CPack_Packages"
  echo "built and packed $tree in $((SECONDS - start)) s"
}
build "$work/a/vorthanix" "$work/packages-a"
build "$work/second place/with a longer path/vorthanix" "$work/packages-b"

# Unpacks one package into a folder, whatever its kind.
unpack() {
  mkdir -p "$2"
  case "$1" in
    *.deb) dpkg-deb -R "$1" "$2" ;;
    *) (cd "$2" && cmake -E tar xf "$1") ;;
  esac
}
status=0
packages=$(cd "$work/packages-a" && ls)
expected=4
(( windows )) && expected=5
[[ $(wc -l <<<"$packages") -eq $expected ]] || { echo "expected $expected packages, made: $packages"; status=1; }
for p in $packages; do
  if cmp -s "$work/packages-a/$p" "$work/packages-b/$p"; then
    echo "identical: $p ($(stat -c %s "$work/packages-a/$p") bytes, sha256 $(sha256sum "$work/packages-a/$p" | cut -c1-16)...)"
  else
    echo "DIFFERENT: $p"
    unpack "$work/packages-a/$p" "$work/x/a"
    unpack "$work/packages-b/$p" "$work/x/b"
    diff -rq "$work/x/a" "$work/x/b" | head -n 20 || true
    rm -rf "$work/x"
    status=1
  fi
done
exit $status
