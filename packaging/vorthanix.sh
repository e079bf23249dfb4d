#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the game of this unpacked folder, from wherever it is called: the
# program finds its data relative to itself.
exec "$(dirname "$0")/games/vorthanix" "$@"
