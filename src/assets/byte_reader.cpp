// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/byte_reader.h"

#include <cstdio>

#include "platform/platform.h"

// Loads a whole regular file into memory in chunks of 64 KiB, checking the size limit before the
// first read and again as data arrives, and gives the caller all of the bytes or none.
bool ByteReader::readFile(const char* path, std::vector<std::uint8_t>& bytes, std::uint64_t maxBytes) {
    bytes.clear();
    // Reading a folder, a device or a pipe may block or never end.
    std::uint64_t size = 0;
    if (!platform::regularFile(path, &size) || size > maxBytes) return false;
    std::FILE* file = platform::openFile(path, "rb");
    if (!file) return false;
    bytes.reserve(static_cast<std::size_t>(size));
    bool good = true;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n > maxBytes - bytes.size()) {  // it grew since
            good = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short count means the end of the file or an error; ferror tells which.
        if (n < sizeof chunk) {
            good = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!good) bytes.clear();
    return good;
}
