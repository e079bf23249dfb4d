# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows tests' scripts: a Wine session of its own in a work
# folder. vx_wine_env WORK PREFIX [CAPTURE] copies the prepared prefix, sends
# ALSA's output to the null device (with CAPTURE, also into that WAV file,
# 16-bit stereo at 44.1 kHz) and exports the environment; vx_xvfb WORK starts
# a virtual display of its own and exports DISPLAY; vx_wine_end WORK stops
# what they started.

vx_wine_env() {
  local work=$1 prefix=$2 capture=${3:-}
  cp -a "$prefix" "$work/prefix"
  mkdir -p "$work/home"  # ALSA reads its user configuration from HOME
  if [[ -n "$capture" ]]; then
    mkdir -p "$(dirname "$capture")"
    rm -f "$capture"
    printf 'pcm.!default { type plug slave { pcm "capture" format S16_LE rate 44100 channels 2 } }\n%s\n' \
      "pcm.capture { type file slave.pcm \"null\" file \"$capture\" format \"wav\" }" >"$work/home/.asoundrc"
    export VX_AUDIO_CAPTURE=$capture
  else
    printf 'pcm.!default { type null }\n' >"$work/home/.asoundrc"
  fi
  export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all
  # Sound through ALSA alone: a sound server of the machine's is never used.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winepulse.drv=d"
  unset DISPLAY
}

vx_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  echo $! >"$work/xvfb.pid"
  for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
}

vx_wine_end() {
  local work=$1
  [[ -d "$work/prefix" ]] && WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [[ -f "$work/xvfb.pid" ]] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null || true
}
