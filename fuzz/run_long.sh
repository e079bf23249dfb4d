#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long fuzzing runs: every reader's target at once, each on one core, for a
# given time (default 65 minutes), in a build of their own (build-fuzz-long/)
# so that the short runs of the test script can rebuild build-fuzz/ meanwhile.
# Seeds: the builders' small files, the corpus kept in fuzz/corpus/ and the
# generated content of a build (every file below DATA_DIR of the reader's
# kind). New inputs collect in build-fuzz-long/corpus/<kind>.
# Usage: fuzz/run_long.sh [seconds, default 3900] [DATA_DIR, default build/data]
# Prints, per target, the runs, time, coverage and features at the end, and
# fails when any target found something (see build-fuzz-long/artifacts).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3900}
data=${2:-build/data}
build=build-fuzz-long
kinds=(bmp tga pcx ms3d wav)
# Largest input per kind: big enough for the generated files we seed with.
declare -A max_len=([bmp]=65536 [tga]=200000 [pcx]=65536 [ms3d]=150000 [wav]=65536)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_BENCH=OFF >/dev/null
ninja -C "$build" -j"${JOBS:-4}" "${kinds[@]/#/fuzz_}" vx_fuzz_seeds >/dev/null
rm -rf "$build/seeds"
"$build/fuzz/vx_fuzz_seeds" "$build/seeds"
for kind in "${kinds[@]}"; do
  mkdir -p "$build/seeds/generated-$kind" "$build/corpus/$kind" "$build/artifacts"
  if [[ -d "$data" ]]; then
    find "$data" -type f -iname "*.$kind" -exec cp {} "$build/seeds/generated-$kind/" \;
  fi
done

pids=()
for kind in "${kinds[@]}"; do
  extra=()
  [[ -f fuzz/$kind.dict ]] && extra+=("-dict=fuzz/$kind.dict")
  LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp \
    "$build/fuzz/fuzz_$kind" "${extra[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$kind]}" -print_final_stats=1 -artifact_prefix="$build/artifacts/$kind-" \
    "$build/corpus/$kind" "$build/seeds/$kind" "$build/seeds/generated-$kind" "fuzz/corpus/$kind" \
    >"$build/$kind.log" 2>&1 &
  pids+=($!)
done
echo "fuzzing ${kinds[*]} for ${seconds}s each; logs in $build/<kind>.log"

status=0
for i in "${!kinds[@]}"; do
  kind=${kinds[$i]}
  if wait "${pids[$i]}"; then result=clean; else result=FINDING; status=1; fi
  runs=$(grep -oE "stat::number_of_executed_units: +[0-9]+" "$build/$kind.log" | grep -oE "[0-9]+$" || echo "?")
  rate=$(grep -oE "stat::average_exec_per_sec: +[0-9]+" "$build/$kind.log" | grep -oE "[0-9]+$" || echo "?")
  rss=$(grep -oE "stat::peak_rss_mb: +[0-9]+" "$build/$kind.log" | grep -oE "[0-9]+$" || echo "?")
  last=$(grep -E "^#[0-9]+" "$build/$kind.log" | tail -n 1 | grep -oE "cov: [0-9]+ ft: [0-9]+ corp: [0-9]+" || echo "?")
  echo "fuzz_$kind: $result, $runs runs in ${seconds}s ($rate/s), $last, peak RSS ${rss} MB"
done
exit $status
