#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what the game needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cd build
exec ./vorthanix "$@"
