#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: what the real program answers before any window opens, each
# case within a deadline (never a hang): --version prints VERSION; an
# unknown argument is refused; without a display, with or without a video
# driver named, it says what to set and ends with 1; --help prints the
# options; an unknown option or a bad value names it, with the usage, and
# ends with 2.
# Usage: start_answers.sh VORTHANIX DATA_ROOT VERSION
set -euo pipefail
game=$1 root=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# case | environment (env arguments) | arguments | exit code | text expected in the output
cases=(
  "version|-u DISPLAY|--version|0|vorthanix $version"
  "help|-u DISPLAY|--help|0|--no-dialog         start at once"
  "unknown option|-u DISPLAY|--frobnicate|2|unknown option '--frobnicate'"
  "bad value|-u DISPLAY|--size huge|2|--size takes WIDTHxHEIGHT"
  "usage after a refusal|-u DISPLAY|--depth 24|2|Usage: vorthanix [OPTION]..."
  "no display|-u DISPLAY -u WAYLAND_DISPLAY||1|no display: set DISPLAY or WAYLAND_DISPLAY"
  "empty display|DISPLAY= WAYLAND_DISPLAY=||1|no display: set DISPLAY or WAYLAND_DISPLAY"
  "offscreen driver named|-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen||1|no display: set DISPLAY or WAYLAND_DISPLAY"
  "dummy driver named|-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy||1|no display: set DISPLAY or WAYLAND_DISPLAY"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name environment arguments want text <<<"$row"
  read -ra env_args <<<"$environment"
  read -ra game_args <<<"$arguments"
  code=0
  (cd "$root" && timeout 30 env "${env_args[@]}" "$game" "${game_args[@]}") >"$work/out" 2>&1 || code=$?
  if [[ $code -ne $want ]] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAILED: $name: exit $code (want $want), output:"
    cat "$work/out"
    failed=1
  else
    echo "$name: exit $code, $(head -n 1 "$work/out")"
  fi
done
exit $failed
