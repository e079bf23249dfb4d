// Shared by the fuzz targets: the readers take paths, so each input is
// written to a file of this process first; the PCX and model readers need a
// current GL context, made once on an offscreen OSMesa buffer.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace vxfuzz {

// A path in a folder of this process whose only dot is the extension's.
inline std::string inputPath(const char* extension) {
    static std::string dir;
    if (dir.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        dir = std::string(base) + "/vx_fuzz_" + std::to_string(getpid());
        if (mkdir(dir.c_str(), 0700) != 0 && access(dir.c_str(), W_OK) != 0) std::abort();
        // Leave nothing behind when the run ends.
        std::atexit([] {
            for (const char* ext : {"bmp", "tga", "pcx", "ms3d"}) unlink((dir + "/input." + ext).c_str());
            rmdir(dir.c_str());
        });
    }
    return dir + "/input." + extension;
}

inline std::string writeInput(const char* extension, const std::uint8_t* data, std::size_t size) {
    std::string path = inputPath(extension);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

inline void makeContext() {
    static platform::HeadlessBackend* backend = nullptr;
    if (backend) return;
    backend = new platform::HeadlessBackend;
    platform::setBackend(backend);
    if (!backend->makeOffscreenContext(64, 64)) std::abort();
}

}  // namespace vxfuzz
