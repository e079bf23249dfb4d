#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a clone of this checkout's HEAD below a folder whose name has a dot
# (as $HOME/.cache/x/ or ~/src/v1.2/ would) and runs the tests and the
# landscape review there: nothing may depend on where the checkout lives.
# Takes a full build (about 10 minutes at -j4). Usage: scripts/check-dotted-path.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
root=$(mktemp -d /tmp/vx-check.XXXXXX)/v1.2
trap 'rm -rf "$(dirname "$root")"' EXIT
git clone -q . "$root"
cmake -S "$root" -B "$root/build.dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BENCH=OFF >/dev/null
ninja -C "$root/build.dir" -j"$jobs" >/dev/null
ctest --test-dir "$root/build.dir" -j"$jobs" -E e2e --output-on-failure
ninja -C "$root/build.dir" review_landscape >/dev/null
echo "checkout and build below a dotted folder: tests and landscape review pass"
