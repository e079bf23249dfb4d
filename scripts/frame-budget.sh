#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the frame benchmarks three ways: the rasteriser on 2 threads, on all
# cores, and switched off (LP_NO_RAST=1: the game's own thread alone). Each
# benchmark reports its frames against the floor measured in the same run.
# Usage: scripts/frame-budget.sh [BENCHMARK_PROGRAM] [extra Google Benchmark options]
#   default program: build/bench/bench_frame
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bench/bench_frame}
shift || true
program=$(realpath "$program")
cd build  # the benchmarks read data/ from the working directory
for setting in "LP_NUM_THREADS=2" "LP_NUM_THREADS=$(nproc)" "LP_NUM_THREADS=2 LP_NO_RAST=1"; do
  echo "== $setting"
  env $setting "$program" --benchmark_counters_tabular=true "$@"
done
