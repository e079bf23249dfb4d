#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the SDL input device tests on a virtual display of their own.
# Usage: sdl_input.sh TEST_PROGRAM [GTEST_FILTER]   (default SdlInputTest.*)
set -euo pipefail
test_input=$1
filter=${2:-SdlInputTest.*}
work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export VX_INPUT_DISPLAY=1
# A runtime folder of the test's own, so SDL finds a valid one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Under LeakSanitizer: the session bus library that SDL's video start-up
# loads keeps a buffer until exit. Added to whatever suppressions are in use.
touch "$work/lsan.supp"
if [[ "${LSAN_OPTIONS:-}" == *suppressions=* ]]; then
  base=${LSAN_OPTIONS##*suppressions=}
  cat "${base%%:*}" >>"$work/lsan.supp"
fi
echo "leak:libdbus-1.so" >>"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
"$test_input" --gtest_filter="$filter"
