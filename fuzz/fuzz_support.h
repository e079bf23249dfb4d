// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the fuzz targets: the readers parse each input in memory, and
// what they decode is uploaded to an offscreen OSMesa context (made once)
// the way the game's users upload it, then mip level 0 is read back and
// compared with the record.
#pragma once

#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace vxfuzz {

inline void makeContext() {
    static platform::HeadlessBackend* backend = nullptr;
    if (backend) return;
    backend = new platform::HeadlessBackend;
    platform::setBackend(backend);
    if (!backend->makeOffscreenContext(64, 64)) std::abort();
}

// A folder of this process, removed when the run ends, for the files a
// model's materials name.
inline const std::string& scratchDir() {
    static std::string dir;
    if (dir.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        dir = std::string(base) + "/vx_fuzz_" + std::to_string(getpid());  // no dot before the file's own
        if (mkdir(dir.c_str(), 0700) != 0 && access(dir.c_str(), W_OK) != 0) std::abort();
        std::atexit([] {
            unlink((dir + "/skin.tga").c_str());
            rmdir(dir.c_str());
        });
    }
    return dir;
}

inline bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The record's pixels as level 0 of an upload holds them (with or without
// the alpha kept), as RGBA.
inline std::vector<std::uint8_t> expectedRgba(const Texture& t, bool keepAlpha) {
    const std::size_t n = static_cast<std::size_t>(t.uploadWidth()) * static_cast<std::size_t>(t.uploadHeight());
    std::vector<std::uint8_t> out(n * 4);
    const render::PixelLayout format = t.pixelFormat();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* d = &out[i * 4];
        const std::uint8_t* s = t.pixels;
        if (format == render::PixelLayout::Luminance) {
            d[0] = d[1] = d[2] = s[i], d[3] = 255;
        } else if (format == render::PixelLayout::LuminanceAlpha) {
            d[0] = d[1] = d[2] = s[i * 2], d[3] = s[i * 2 + 1];
        } else if (format == render::PixelLayout::Rgb) {
            d[0] = s[i * 3], d[1] = s[i * 3 + 1], d[2] = s[i * 3 + 2], d[3] = 255;
        } else {
            d[0] = s[i * 4], d[1] = s[i * 4 + 1], d[2] = s[i * 4 + 2], d[3] = s[i * 4 + 3];
        }
        if (!keepAlpha) d[3] = 255;
    }
    return out;
}

// Uploads the record as a user does; when GLU keeps its size (powers of
// two), level 0 must hold exactly its pixels. Releases the texture.
inline void uploadAndCheck(Texture& t, const TextureUpload& how) {
    if (how.upload(t) && powerOfTwo(t.uploadWidth()) && powerOfTwo(t.uploadHeight())) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        if (w == t.uploadWidth() && h == t.uploadHeight()) {
            std::vector<std::uint8_t> got(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
            if (got != expectedRgba(t, how.keepAlpha)) std::abort();
        }
    }
    t.release();
}

}  // namespace vxfuzz
