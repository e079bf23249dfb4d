#!/usr/bin/env bash
# Runs one Windows program under Wine in a copy of the prepared prefix, with
# ALSA's output set to the null device (with --capture, also written to
# FILE as WAV), and (with --display) on a virtual display of its own. The
# program's exit code is the script's.
# Usage: wine_run.sh PREFIX [--display] [--capture FILE] PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
shift
display=0
capture=""
if [[ "${1:-}" == "--display" ]]; then display=1; shift; fi
if [[ "${1:-}" == "--capture" ]]; then capture=$2; shift 2; fi
work=$(mktemp -d)
xvfb=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$prefix" "$work/prefix"
# Sound goes nowhere (ALSA reads its user configuration from HOME).
mkdir -p "$work/home"
if [[ -n "$capture" ]]; then
  # 16-bit stereo at 44.1 kHz into the file, whatever format Wine mixes in.
  printf 'pcm.!default { type plug slave { pcm "capture" format S16_LE rate 44100 channels 2 } }\n%s\n' \
    "pcm.capture { type file slave.pcm \"null\" file \"$capture\" format \"wav\" }" >"$work/home/.asoundrc"
  mkdir -p "$(dirname "$capture")"
  rm -f "$capture"
  export VX_AUDIO_CAPTURE=$capture
else
  printf 'pcm.!default { type null }\n' >"$work/home/.asoundrc"
fi
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if (( display )); then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
else
  unset DISPLAY
fi
set +e
wine "$@"
code=$?
set -e
exit $code
