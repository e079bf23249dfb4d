#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layout of the C and C++ files below src/, tests/, tools/, bench/
# and fuzz/ against .clang-format: prints every file clang-format would
# change and exits 1 when there is one. Changes nothing (clang-format -i FILE
# lays a file out).
# Usage: scripts/format-check.sh   (CLANG_FORMAT names another clang-format, default clang-format-14)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "format check: $format is not installed" >&2; exit 2; }
[[ -f .clang-format ]] || { echo "format check: no .clang-format at the top of the tree" >&2; exit 2; }
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
differ=$(find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  xargs -0 -P "$jobs" -I{} sh -c '"$0" --style=file "$1" | cmp -s - "$1" || echo "$1"' "$format" {} | sort)
if [[ -n $differ ]]; then
  echo "$differ"
  echo "format check: $(wc -l <<<"$differ") files differ from .clang-format"
  exit 1
fi
echo "format check: every file is laid out as .clang-format says"
