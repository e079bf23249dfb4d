#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for Vorthanix: installs the Debian packages
# that are missing (non-interactively, as root or through sudo), then
# configures and builds into build/.
# Usage: scripts/setup.sh [--package | --windows | --tests]
#   (nothing)   what the game needs: builds the game and its content only
#   --package   and the Linux packages: makes the .debs and the .tar.gz in build/
#   --windows   and the Windows game: cross-builds build-win/ and its .zip
#   --tests     everything the tests need: builds every target of build/
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-game}
case "$mode" in
  game | --package | --windows | --tests) ;;
  *) echo "usage: scripts/setup.sh [--package | --windows | --tests]" >&2; exit 2 ;;
esac

# The game: compilers, CMake, the libraries it links and the generator's font.
packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libopenal-dev libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev
          libfreetype-dev fonts-dejavu-core libpng-dev)
# CPack's Debian packages: dpkg-shlibdeps names the libraries, file finds the programs.
packaging=(dpkg-dev file)
# The Windows game, cross-built with MinGW-w64.
windows=(g++-mingw-w64-x86-64)
case "$mode" in
  --package) packages+=("${packaging[@]}") ;;
  --windows) packages+=("${windows[@]}") ;;
  --tests)
    packages+=("${packaging[@]}" "${windows[@]}" git libx11-dev libgtest-dev libbenchmark-dev
               xvfb xdotool x11-utils assimp-utils imagemagick sox clang clang-format-14 libclang-rt-14-dev
               wine wine64 googletest fonts-wine
               desktop-file-utils appstream groff-base lintian
               emscripten chromium nodejs python3 zip)
    # Debian's npm, unless another Node.js installation brings its own.
    command -v npm >/dev/null || packages+=(npm) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "You are not root and sudo is not installed. Install them as root, for example:" >&2
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
      echo "then run this again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
if [[ "$mode" == --tests ]]; then
  # The browser test's driver, at the version its lock file names.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=ON -DVX_BENCH=ON >/dev/null
  ninja -C build -j"$jobs"
  exit 0
fi
# Only the game (a build folder the tests configured keeps its options).
if [[ -f build/CMakeCache.txt ]]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF -DVX_BENCH=OFF >/dev/null
fi
case "$mode" in
  game) ninja -C build -j"$jobs" vorthanix ;;
  --package)
    ninja -C build -j"$jobs" vorthanix vx_package_files
    (cd build && cpack >/dev/null)
    ls build/vorthanix*.deb build/vorthanix-*.tar.gz ;;
  --windows)
    ninja -C build -j"$jobs" vorthanix
    scripts/build-windows.sh "$jobs" ;;
esac
