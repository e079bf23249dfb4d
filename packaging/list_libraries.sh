#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the list of shared libraries the program needs, for the .tar.gz:
# each library it links and the one SDL opens at run time, with the Debian
# package that holds it and one command that installs them all.
# Usage: list_libraries.sh PROGRAM OUT
set -euo pipefail
export LC_ALL=C
program=$1 out=$2
mapfile -t needed < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
needed+=("libGL.so.1")  # SDL opens the window system's GL at run time
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
packages=()
{
  echo "Vorthanix needs these shared libraries (the Debian 12 package that holds each one in brackets):"
  echo
  for soname in "${needed[@]}"; do
    owner=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | sed -n '1s/[:,].*//p' || true)
    if [[ -n "$owner" ]]; then
      echo "  $soname ($owner)"
      packages+=("$owner")
    else
      echo "  $soname"
    fi
  done
  if (( ${#packages[@]} )); then
    echo
    echo "On Debian 12, as root:"
    echo "  apt install $(printf '%s\n' "${packages[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//')"
  fi
} >"$out"
