#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares the Wine prefix the Windows tests copy: made once (15-20 s), kept
# while its Wine version stays. X11 windows unmanaged (otherwise every dialog
# and message box comes back 2 s late without a window manager); nothing
# written outside the prefix (no Mono or Gecko installer, no menu entries).
# Usage: wine_prefix.sh PREFIX
set -euo pipefail
prefix=$1
version="$(wine --version), fonts-wine"
if [[ -f "$prefix/.vx-ready" && "$(cat "$prefix/.vx-ready")" == "$version" ]]; then exit 0; fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# Wine's own fonts (fonts-wine), among them Marlett for the title bars'
# buttons: this Wine does not find them where Debian puts them.
cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
wineserver -w
echo "$version" >"$prefix/.vx-ready"
