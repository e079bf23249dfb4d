#!/usr/bin/env bash
# Sets up a Debian machine for Vorthanix: installs the missing packages
# (non-interactively, as root or through sudo), configures and builds the
# game and its content into build/.
# Usage: scripts/setup.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libopenal-dev libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev
          libfreetype-dev fonts-dejavu-core libpng-dev libx11-dev libgtest-dev libbenchmark-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(xvfb xdotool x11-utils assimp-utils imagemagick sox clang libclang-rt-14-dev)
  # The Windows build and its tests under Wine.
  packages+=(g++-mingw-w64-x86-64 wine wine64 googletest)
  # The package test: CPack's .deb (dpkg-shlibdeps) and the checks of what it installs.
  packages+=(dpkg-dev desktop-file-utils appstream groff-base)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j"$jobs"
