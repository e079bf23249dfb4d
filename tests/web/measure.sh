#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's figures: builds the measuring game (vorthanix_measure)
# into the site's copy build-web/measure-site/, then measures the earth fight
# at 1024 x 768 and 60 s of the title music (measure.mjs). Pictures and the
# figures go to build-web/measure-out/. Run scripts/build-web.sh first.
# Usage: tests/web/measure.sh [CPUS]   (CPUS for taskset, e.g. 0,1; default all)
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
ninja -C build-web vorthanix_measure >/dev/null
rm -rf build-web/measure-site && cp -r build-web/site build-web/measure-site
cp build-web/measure/vorthanix.js build-web/measure/vorthanix.wasm build-web/measure-site/
[[ -d tests/web/node_modules/playwright-core ]] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
run=()
[[ -n ${1:-} ]] && run=(taskset -c "$1")
out=$PWD/build-web/measure-out
mkdir -p "$out"
cd tests/web
"${run[@]}" node measure.mjs fight ../../build-web/measure-site "$out" 10 | tee "$out/fight.json"
"${run[@]}" node measure.mjs audio ../../build-web/measure-site "$out" 60 | tee "$out/audio.json"
