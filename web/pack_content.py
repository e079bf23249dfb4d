#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs every file below a folder into one gzip-compressed file for the web
# page: "VXPK1\n", then for each file in path order a little-endian u32 path
# length, the path (UTF-8, relative, '/' separators), a u32 size and the
# bytes. The same files give the same bytes (no time stamps).
# Usage: pack_content.py FOLDER OUT.pack.gz
import gzip
import os
import struct
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pack_content.py FOLDER OUT.pack.gz")
    root, out = sys.argv[1], sys.argv[2]
    paths = []
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.startswith("."):
                paths.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    body = bytearray(b"VXPK1\n")
    for path in sorted(paths):
        with open(os.path.join(root, path), "rb") as f:
            data = f.read()
        name = path.encode("utf-8")
        body += struct.pack("<I", len(name)) + name + struct.pack("<I", len(data)) + data
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(gzip.compress(bytes(body), compresslevel=9, mtime=0))


main()
