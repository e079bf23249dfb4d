/*
 * Loads a whole file into memory in 64 KB chunks, ready for a ByteReader to parse.
 */
#include "assets/byte_reader.h"

#include <cstdio>

#include "platform/platform.h"

bool ByteReader::readFile(const char* path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = platform::openFile(path, "rb");
    if (!file) return false;
    bool good = true;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read means end of file or an error; ferror tells them apart.
        if (n < sizeof chunk) {
            good = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!good) bytes.clear();
    return good;
}
