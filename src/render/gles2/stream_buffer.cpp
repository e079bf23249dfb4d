// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/stream_buffer.h"

namespace gles2 {

StreamBuffer::~StreamBuffer() {
    if (gl_ != nullptr && glGetString(GL_VERSION) != nullptr) gl_->glDeleteBuffers(kRing, names_);
}

void StreamBuffer::init(const Functions& gl) {
    if (gl_ != nullptr) return;
    gl_ = &gl;
    gl.glGenBuffers(kRing, names_);
}

void StreamBuffer::abandon() {
    gl_ = nullptr;
    for (int i = 0; i < kRing; ++i) names_[i] = 0, sizes_[i] = 0;
}

GLuint StreamBuffer::upload(const void* data, std::size_t bytes) {
    if (gl_ == nullptr || bytes == 0) return 0;
    const int slot = next_;
    next_ = (next_ + 1) % kRing;
    gl_->glBindBuffer(target_, names_[slot]);
    // A buffer of the same size or larger is refilled in place after a fresh
    // store is asked for, which lets the driver hand out new memory.
    if (bytes > sizes_[slot]) {
        gl_->glBufferData(target_, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        sizes_[slot] = bytes;
    } else {
        gl_->glBufferData(target_, static_cast<GLsizeiptr>(sizes_[slot]), nullptr, GL_STREAM_DRAW);
        gl_->glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    return names_[slot];
}

}  // namespace gles2
