#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and runs every test: the unit, content and whole-game
# tests, the end-to-end tests under a virtual display (started by the tests
# themselves), the sanitizer run and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --tests
scripts/test-all.sh
