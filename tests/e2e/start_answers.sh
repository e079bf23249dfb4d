#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: what the real program answers before any window opens, each
# case within a deadline (never a hang): --version prints VERSION; an
# unknown argument is refused; without a display, with or without a video
# driver named, it says what to set and ends with 1.
# Usage: start_answers.sh VORTHANIX DATA_ROOT VERSION
set -euo pipefail
game=$1 root=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# case | environment (env arguments) | arguments | exit code | text expected in the output
cases=(
  "version|-u DISPLAY|--version|0|vorthanix $version"
  "unknown argument|-u DISPLAY|--windowed|2|unknown argument '--windowed'"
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
