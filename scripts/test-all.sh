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
asan_targets=()
for t in test_platform test_app test_math test_scene test_assets test_actors test_input; do
  ninja -C build-asan -t targets all 2>/dev/null | grep -q "^$t:" && asan_targets+=("$t")
done
ninja -C build-asan -j"$jobs" "${asan_targets[@]}"
# Only the executables built here have discovered tests; the end-to-end ones are left out.
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -LE e2e || status=1

if [[ -x fuzz/run_short.sh ]]; then
  echo "== Short fuzzing runs"
  fuzz/run_short.sh || status=1
fi
exit $status
