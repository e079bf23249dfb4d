#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows program under Wine in a copy of the prepared prefix, with
# ALSA's output set to the null device (with --capture, also written to
# FILE as WAV, named to the program by VX_AUDIO_CAPTURE), and (with
# --display) on a virtual display of its own. The program's exit code is
# the script's.
# Usage: wine_run.sh PREFIX [--display] [--capture FILE] PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"
prefix=$1
shift
display=0
capture=""
if [[ "${1:-}" == "--display" ]]; then display=1; shift; fi
if [[ "${1:-}" == "--capture" ]]; then capture=$2; shift 2; fi
work=$(mktemp -d)
trap 'vx_wine_end "$work"; rm -rf "$work"' EXIT
vx_wine_env "$work" "$prefix" "$capture"
if (( display )); then vx_xvfb "$work"; fi
set +e
wine "$@"
code=$?
set -e
exit $code
