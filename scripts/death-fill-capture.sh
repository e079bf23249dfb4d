#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the death screen's sound (the death sound played once on the music
# channel, as the front end plays it, and the rest of the screen's 9 s)
# through OpenAL Soft's wave output and prints the RMS of each second in
# dBFS from the moment the sound starts; fails when a second lies below
# -50 dBFS, which the player would hear as the game gone silent.
# Usage: scripts/death-fill-capture.sh [BUILD_DIR, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ninja -C "$build" -j"${JOBS:-4}" vx_water_mix vx_content >/dev/null
out=$PWD/$build/review/death_fill
mkdir -p "$out"
wav=$out/death_fill.wav
printf '[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\nhrtf = false\n[wave]\nfile = %s\n' \
  "$wav" >"$out/alsoft.conf"
rm -f "$wav"
(cd "$build" && ALSOFT_CONF=$out/alsoft.conf ./tests/vx_water_mix death)
# Frames as mono sums; the sound starts at the first sample above -60 dBFS.
sox "$wav" -t raw -e signed-integer -b 16 -L -c 1 - 2>/dev/null | od -An -v -td2 -w2 |
  awk -v rate=44100 '
    { v = $1 + 0; if (!started && (v > 33 || v < -33)) { started = 1; first = NR } if (started) s[NR - first] = v; n = NR - first + 1 }
    END {
      if (!started) { print "no sound recorded"; exit 1 }
      bad = 0; line = "death screen, RMS of each second in dBFS:"
      for (k = 0; k < 9; k++) {
        sum = 0
        for (i = k * rate; i < (k + 1) * rate; i++) { v = (i < n) ? s[i] : 0; sum += v * v }
        db = sum > 0 ? 20 * log(sqrt(sum / rate) / 32768) / log(10) : -180
        line = line sprintf(" %.0f", db)
        if (db < -50) bad = 1
      }
      print line
      if (bad) { print "death-fill-capture: a second of the death screen is (nearly) silent"; exit 1 }
    }'
