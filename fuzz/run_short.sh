#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each one for a short,
# bounded time from the starting corpus (the builders' seeds and the small
# corpus kept in fuzz/corpus/). Fails when a target finds a crash, a leak,
# undefined behaviour or a hang.
# Usage: fuzz/run_short.sh [seconds per target, default 20]  (JOBS=n limits the build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build-fuzz
targets=(fuzz_bmp fuzz_tga fuzz_pcx fuzz_ms3d fuzz_wav)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_BENCH=OFF >/dev/null
ninja -C "$build" -j"${JOBS:-$(nproc)}" "${targets[@]}" vx_fuzz_seeds

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/vx_fuzz_seeds" "$seeds"

status=0
for target in "${targets[@]}"; do
  kind=${target#fuzz_}
  corpus="$build/fuzz-corpus/$kind"
  artifacts="$build/fuzz-artifacts"
  mkdir -p "$corpus" "$artifacts"
  extra=()
  [[ -f fuzz/$kind.dict ]] && extra+=("-dict=fuzz/$kind.dict")
  echo "== $target for ${seconds}s"
  if ! LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp \
       "$build/fuzz/$target" "${extra[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts/$kind-" "$corpus" "$seeds/$kind" "fuzz/corpus/$kind" \
       >"$build/fuzz-$kind.log" 2>&1; then
    echo "$target: finding (see $build/fuzz-$kind.log and $artifacts)"
    tail -n 40 "$build/fuzz-$kind.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$build/fuzz-$kind.log" | tail -n 2
  fi
done
exit $status
