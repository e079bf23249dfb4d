// SPDX-License-Identifier: GPL-3.0-or-later
// One linked GLSL program built from a vertex and a fragment source, with
// the prelude that lets one text compile as GLSL ES 1.00 (ES 2.0, WebGL 1)
// and as desktop GLSL 1.20 (GL 2.1): the version line, and the float
// precision that only ES knows.
//
// Attribute locations are bound by name before the link, so that every
// program of the renderer reads its vertex arrays at the same indices.
//
// What it does not do: cache programs, or look uniforms up for the caller
// beyond location(); failures are reported through log(), never thrown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "render/gles2/gles2_functions.h"

namespace gles2 {

class ShaderProgram {
public:
    // The line or lines put before every shader of a context: "#version 100"
    // and the precision statement for ES, "#version 120" for desktop GL.
    static std::string prelude(bool es);
    // True when the GL_VERSION string names OpenGL ES (WebGL reports one too).
    static bool isEs(const char* glVersion);

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles both stages (prelude, then defines, then the text) and links
    // them with the attributes at the indices given. On failure returns
    // false, deletes what it made, and log() says which stage failed with
    // the compiler's or linker's own message.
    bool build(const Functions& gl, bool es, const std::string& defines, const char* vertexSource,
               const char* fragmentSource, const std::vector<std::pair<unsigned, const char*>>& attributes);
    void release();

    GLuint name() const { return program_; }
    GLint location(const char* uniform) const;
    const std::string& log() const { return log_; }

private:
    GLuint compile(GLenum stage, const std::string& text);

    const Functions* gl_ = nullptr;
    GLuint program_ = 0;
    std::string log_;
};

}  // namespace gles2
