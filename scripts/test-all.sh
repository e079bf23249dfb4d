#!/usr/bin/env bash
# Runs every test against the build of scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
status=0

echo "== Tests"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 || status=1

echo "== Tests under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
# Every test of the game's code; the content tests check generated files and
# gain nothing from the sanitizers.
targets=$(ninja -C build-asan -t targets all)
mapfile -t asan_targets < <(grep -oE '^test_[a-z_]+' <<<"$targets" | grep -v '^test_content' | sort -u)
ninja -C build-asan -j"$jobs" "${asan_targets[@]}"
# Only the executables built here have discovered tests: the end-to-end ones
# and the placeholders of those not built are left out.
# Mesa keeps a few small allocations of every context it made until exit.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -LE e2e -E "_NOT_BUILT$" || status=1

if [[ -x fuzz/run_short.sh ]]; then
  echo "== Short fuzzing runs"
  fuzz/run_short.sh || status=1
fi
exit $status
