#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test against the build of scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
status=0
passed=0
failed=0
# Runs ctest with the given arguments and adds its counts to the totals.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log" || true
  local line
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
  rm -f "$log"
  if [[ -z "$line" ]]; then status=1; failed=$((failed + 1)); return; fi
  local total bad
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  (( bad == 0 )) || status=1
}

echo "== Layout of the C++ code (.clang-format)"
if scripts/format-check.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi

echo "== Tests"
run_ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

echo "(tests: ${SECONDS} s so far)"
echo "== Windows build (MinGW-w64) and its tests under Wine"
win_log=$(mktemp)
if scripts/build-windows.sh "$jobs" >"$win_log" 2>&1; then
  run_ctest --test-dir build-win --output-on-failure -j"$jobs" --timeout 600 -L win32
else
  cat "$win_log"
  status=1
  failed=$((failed + 1))
fi
rm -f "$win_log"

echo "(Windows build and tests: ${SECONDS} s so far)"
echo "== Web build (Emscripten) and its test in headless Chromium"
web_log=$(mktemp)
if scripts/build-web.sh "$jobs" >"$web_log" 2>&1; then
  if tests/web/run.sh build-web; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
else
  cat "$web_log"
  status=1
  failed=$((failed + 1))
fi
rm -f "$web_log"

echo "(web build and test: ${SECONDS} s so far)"
echo "== Tests under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer"
scripts/configure-sanitized.sh build-asan
# Every test of the game's code; the content tests check generated files and
# gain nothing from the sanitizers.
targets=$(ninja -C build-asan -t targets all)
mapfile -t asan_targets < <(grep -oE '^test_[a-z0-9_]+' <<<"$targets" | grep -vE '^test_(content.*|bot)$' | sort -u)
ninja -C build-asan -j"$jobs" "${asan_targets[@]}"
# Only the executables built here have discovered tests: the end-to-end ones,
# the review programs' checks and the placeholders of those not built are
# left out, and so is the bot's minutes-long play-through (its game code is under the sanitizers in the
# game's own tests).
# Mesa keeps a few small allocations of every context it made until exit.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
run_ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -LE "e2e|bot|review" -E "_NOT_BUILT$"
unset ASAN_OPTIONS LSAN_OPTIONS

echo "(sanitizer build and tests: ${SECONDS} s so far)"
if [[ -x fuzz/run_short.sh ]]; then
  echo "== Short fuzzing runs"
  if fuzz/run_short.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
fi

echo "(all: ${SECONDS} s)"
echo "Total: $passed passed, $failed failed"
exit $status
