#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for the browser with Emscripten into build-web/: the
# folder build-web/site/ that any static web server can serve (index.html,
# the page's scripts, the game's and the content generator's .js and .wasm,
# the packed pictures, content.json), and build-web/vorthanix-*-web.zip of
# it with the licences. The dialog's pictures and data/'s pictures come from the Linux build
# in build/ (scripts/setup.sh makes it; its generator programs are built here
# when missing).
# Usage: scripts/build-web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
host=${VX_HOST_BUILD:-build}
[[ -f $host/build.ninja ]] || cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$host" -j"$jobs" vx_resgen vx_assetgen >/dev/null
# Debian's emcc needs Debian's node modules (acorn) on the module path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_HOST_BUILD="$PWD/$host" >/dev/null
ninja -C build-web -j"$jobs"
site=build-web/site
# The content's name: what the generator and the pictures are. A later visit
# uses its stored copy while the name stays the same.
id=$(cat "$site/vx_assetgen_web.wasm" "$site/vx_assetgen_web.js" "$site/pictures.pack.gz" | sha256sum | cut -c1-16)
printf '{"id": "%s", "pack": "pictures.pack.gz", "packBytes": %d}\n' "$id" "$(stat -c %s "$site/pictures.pack.gz")" \
  >"$site/content.json"
version=$(head -n 1 VERSION)
zip_name=vorthanix-$version-web.zip
rm -rf build-web/package && mkdir -p build-web/package/vorthanix-$version-web
cp "$site"/{index.html,page.js,gen-worker.js,vorthanix.js,vorthanix.wasm,vx_assetgen_web.js,vx_assetgen_web.wasm,pictures.pack.gz,content.json} \
   build-web/package/vorthanix-$version-web/
cp LICENSE build-web/package/vorthanix-$version-web/LICENSE.txt
cp packaging/copyright build-web/package/vorthanix-$version-web/COPYRIGHT.txt
# Every file carries the time of the last commit: the same source gives the same .zip.
stamp=$(git log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || echo 202001010000)
find build-web/package -exec touch -t "$stamp" {} +
(cd build-web/package && rm -f "../$zip_name" && zip -qrX "../$zip_name" "vorthanix-$version-web")
ls "build-web/$zip_name"
# What a first visit downloads: plain, and as a server that compresses sends it.
raw=0 packed=0
for f in index.html page.js gen-worker.js content.json vorthanix.js vorthanix.wasm vx_assetgen_web.js \
         vx_assetgen_web.wasm pictures.pack.gz; do
  raw=$((raw + $(stat -c %s "$site/$f")))
  if [[ $f == *.gz ]]; then packed=$((packed + $(stat -c %s "$site/$f")))
  else packed=$((packed + $(gzip -9c "$site/$f" | wc -c))); fi
done
echo "first visit: $raw bytes, $packed bytes gzip-compressed"
