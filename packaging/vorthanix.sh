#!/bin/sh
# Starts the game of this unpacked folder, from wherever it is called: the
# program finds its data relative to itself.
exec "$(dirname "$0")/games/vorthanix" "$@"
