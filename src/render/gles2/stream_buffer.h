// SPDX-License-Identifier: GPL-3.0-or-later
// Buffer objects refilled for every draw of data that lives on the CPU (the
// ground's visible triangles, quads, text, markers): ES 2.0 and WebGL draw
// from buffers only. Each upload takes the next buffer of a small ring and
// gives it the data whole, so that a driver still reading the last draw's
// copy never stalls the next.
//
// What it does not do: keep data across draws, or grow without bound (a
// buffer holds what its largest upload needed).
#pragma once

#include <cstddef>
#include <vector>

#include "render/gles2/gles2_functions.h"

namespace gles2 {

class StreamBuffer {
public:
    explicit StreamBuffer(GLenum target) : target_(target) {}
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Copies bytes into the next buffer of the ring and leaves it bound to
    // the target; returns its name (0 before init or for no bytes).
    GLuint upload(const void* data, std::size_t bytes);
    void init(const Functions& gl);
    // Forgets the buffers without deleting them (their context is gone).
    void abandon();

private:
    static constexpr int kRing = 4;
    const Functions* gl_ = nullptr;
    GLenum target_;
    GLuint names_[kRing] = {};
    std::size_t sizes_[kRing] = {};
    int next_ = 0;
};

}  // namespace gles2
