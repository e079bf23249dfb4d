#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the water world's mix (the battle music with the ice creaks over
# it, as the level plays them) through OpenAL Soft's wave output for
# MINUTES of real time, then measures it with sox: the peak, the RMS and the
# number of samples at or above 0.99 of full scale, which must be none.
# Usage: scripts/water-mix-capture.sh [MINUTES, default 10] [BUILD_DIR, default build]
# Writes BUILD_DIR/review/water_mix/water_mix.wav (about 100 MB a 10 minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
build=${2:-build}
ninja -C "$build" -j"${JOBS:-4}" vx_water_mix vx_content >/dev/null
out=$PWD/$build/review/water_mix
mkdir -p "$out"
wav=$out/water_mix.wav
printf '[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\nhrtf = false\n[wave]\nfile = %s\n' \
  "$wav" >"$out/alsoft.conf"
rm -f "$wav"
(cd "$build" && ALSOFT_CONF=$out/alsoft.conf ./tests/vx_water_mix "$((minutes * 60))")
sox "$wav" -n stats 2>&1 | grep -E "^(Pk lev dB|RMS lev dB|Length s)"
# Samples at or above 0.99 of full scale (32440 of 32768), either channel.
over=$(sox "$wav" -t raw -e signed-integer -b 16 -L - 2>/dev/null |
  od -An -v -td2 -w2 | awk '{ v = $1 < 0 ? -$1 : $1; if (v >= 32440) n++ } END { print n + 0 }')
echo "samples at or above 0.99 of full scale: $over"
if ((over > 0)); then
  echo "water-mix-capture: the mix reaches full scale"
  exit 1
fi
