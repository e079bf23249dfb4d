#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows game into build-win/ with MinGW-w64, taking the
# content from the Linux build in build/ (scripts/setup.sh makes both), and
# packs vorthanix.exe, data/ and the read-me into build-win/vorthanix-*.zip.
# Usage: scripts/build-windows.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
# The Windows tests build GoogleTest from Debian's sources (googletest):
# without them, only the game.
tests=ON
[[ -d /usr/src/googletest ]] || tests=OFF
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVX_HOST_BUILD=build -DVX_TESTS=$tests >/dev/null
ninja -C build-win -j"$jobs"
(cd build-win && cpack -G ZIP >/dev/null)
ls build-win/vorthanix-*.zip
