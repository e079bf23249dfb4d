// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/shader_program.h"

#include <cstring>

namespace gles2 {

namespace {

// The compiler's or linker's message, without the trailing line end.
std::string infoLog(const Functions& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        gl.glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl.glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating null in this length, so 1 means an empty log; the initial 0 covers
    // a query that writes nothing.
    if (length <= 1) return "(no message)";
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (program) {
        gl.glGetProgramInfoLog(object, length, &written, &text[0]);
    } else {
        gl.glGetShaderInfoLog(object, length, &written, &text[0]);
    }
    // GL's written count leaves out the terminator, so this cuts the buffer down to the message
    // itself.
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

// GLSL wants the version line ahead of everything but comments and white space, so build() puts
// this text before the defines.
std::string ShaderProgram::prelude(bool es) {
    if (!es) return "#version 120\n";
    // Fog distances and texture coordinates of a 2,500-unit ground need more
    // than mediump where the fragment stage offers it.
    return "#version 100\n"
           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
           "precision highp float;\n"
           "#else\n"
           "precision mediump float;\n"
           "#endif\n";
}

// The name is searched for anywhere in the string, as text may stand before it; null, which
// glGetString gives without a context, counts as desktop GL.
bool ShaderProgram::isEs(const char* glVersion) {
    return glVersion != nullptr && std::strstr(glVersion, "OpenGL ES") != nullptr;
}

ShaderProgram::~ShaderProgram() { release(); }

// Safe to repeat: the name is zeroed whether or not GL was called, so the destructor finds nothing
// left to delete. log_ is left alone, which build() relies on after a failed link.
void ShaderProgram::release() {
    // Without a current context the program is gone with its context, and an
    // entry point looked up for a context may not be called outside one.
    if (gl_ != nullptr && program_ != 0 && glGetString(GL_VERSION) != nullptr) gl_->glDeleteProgram(program_);
    program_ = 0;
}

// Uses gl_, so build() must set it first. On success the caller owns the shader and has to delete
// it; on failure the result is 0, with the reason in log_.
GLuint ShaderProgram::compile(GLenum stage, const std::string& text) {
    const GLuint shader = gl_->glCreateShader(stage);
    if (shader == 0) {
        log_ = "glCreateShader failed";
        return 0;
    }
    const GLchar* source = text.c_str();
    gl_->glShaderSource(shader, 1, &source, nullptr);
    gl_->glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl_->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The message belongs to the shader object, so it has to be read before the delete below.
        log_ = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader did not compile: " + infoLog(*gl_, shader, false);
        gl_->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ShaderProgram::build(const Functions& gl, bool es, const std::string& defines, const char* vertexSource,
                          const char* fragmentSource, const std::vector<std::pair<unsigned, const char*>>& attributes) {
    // Comes before gl_ changes, so that the old program is deleted through the functions it was
    // made with.
    release();
    // Only the address is kept, and release() and location() call through it later: the table must
    // outlive this object.
    gl_ = &gl;
    log_.clear();
    const std::string head = prelude(es) + defines;
    const GLuint vertex = compile(GL_VERTEX_SHADER, head + vertexSource);
    if (vertex == 0) return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, head + fragmentSource);
    if (fragment == 0) {
        // The vertex stage has already compiled and no program holds it yet, so it would leak
        // here.
        gl.glDeleteShader(vertex);
        return false;
    }
    program_ = gl.glCreateProgram();
    gl.glAttachShader(program_, vertex);
    gl.glAttachShader(program_, fragment);
    // A binding takes effect only at the next link, hence its place before glLinkProgram.
    for (const auto& a : attributes) gl.glBindAttribLocation(program_, a.first, a.second);
    gl.glLinkProgram(program_);
    // The program keeps the stages it was linked from.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // Read the log first: release() deletes the program and zeroes its name.
        log_ = "program did not link: " + infoLog(gl, program_, true);
        release();
        return false;
    }
    return true;
}

GLint ShaderProgram::location(const char* uniform) const {
    // -1 is also GL's answer for a name that is not an active uniform, and the glUniform calls
    // silently ignore that location.
    return program_ != 0 ? gl_->glGetUniformLocation(program_, uniform) : -1;
}

}  // namespace gles2
