// SPDX-License-Identifier: GPL-3.0-or-later
// The GL entry points the shader renderer calls beyond GL 1.1 (shaders,
// buffer objects, vertex attributes, texture units), looked up by name once
// a context is current. They are the common subset of OpenGL ES 2.0,
// WebGL 1 and desktop GL 2.0: nothing here exists only on the desktop.
//
// GL 1.1 calls (glEnable, glDrawElements, glBindTexture...) are linked
// directly, as every platform's GL library exports them. Under Emscripten
// every entry point is linked directly and the lookup only takes addresses.
//
// What it does not do: check the GL version or extensions (the caller reads
// GL_VERSION), or keep the pointers across contexts of other drivers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#define APIENTRYP GL_APIENTRYP  // the ES headers name it so
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef APIENTRYP
#define APIENTRYP APIENTRY*
#endif

// name, return type, parameter list
#define VX_GLES2_FUNCTIONS(X)                                                                                 \
    X(glActiveTexture, void, (GLenum texture))                                                                \
    X(glAttachShader, void, (GLuint program, GLuint shader))                                                  \
    X(glBindAttribLocation, void, (GLuint program, GLuint index, const GLchar* name))                         \
    X(glBindBuffer, void, (GLenum target, GLuint buffer))                                                     \
    X(glBufferData, void, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                   \
    X(glBufferSubData, void, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))             \
    X(glCompileShader, void, (GLuint shader))                                                                 \
    X(glCreateProgram, GLuint, (void))                                                                        \
    X(glCreateShader, GLuint, (GLenum type))                                                                  \
    X(glDeleteBuffers, void, (GLsizei n, const GLuint* buffers))                                              \
    X(glDeleteProgram, void, (GLuint program))                                                                \
    X(glDeleteShader, void, (GLuint shader))                                                                  \
    X(glDisableVertexAttribArray, void, (GLuint index))                                                       \
    X(glEnableVertexAttribArray, void, (GLuint index))                                                        \
    X(glGenBuffers, void, (GLsizei n, GLuint * buffers))                                                      \
    X(glGetProgramInfoLog, void, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog))       \
    X(glGetProgramiv, void, (GLuint program, GLenum pname, GLint * params))                                   \
    X(glGetShaderInfoLog, void, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog))         \
    X(glGetShaderiv, void, (GLuint shader, GLenum pname, GLint * params))                                     \
    X(glGetUniformLocation, GLint, (GLuint program, const GLchar* name))                                      \
    X(glLinkProgram, void, (GLuint program))                                                                  \
    X(glShaderSource, void, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)) \
    X(glUniform1f, void, (GLint location, GLfloat v0))                                                        \
    X(glUniform1i, void, (GLint location, GLint v0))                                                          \
    X(glUniform2f, void, (GLint location, GLfloat v0, GLfloat v1))                                            \
    X(glUniform3fv, void, (GLint location, GLsizei count, const GLfloat* value))                              \
    X(glUniform4fv, void, (GLint location, GLsizei count, const GLfloat* value))                              \
    X(glUniformMatrix3fv, void, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))   \
    X(glUniformMatrix4fv, void, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))   \
    X(glUseProgram, void, (GLuint program))                                                                   \
    X(glVertexAttrib4f, void, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                     \
    X(glVertexAttribPointer, void,                                                                            \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))

namespace gles2 {

struct Functions {
#define VX_GLES2_POINTER(name, ret, params) ret(APIENTRYP name) params = nullptr;
    VX_GLES2_FUNCTIONS(VX_GLES2_POINTER)
#undef VX_GLES2_POINTER

    // Looks every entry point up through lookup (the platform's
    // glProcAddress). Returns false when one is missing; missing() then
    // names them, space-separated, and none of the pointers may be used.
    bool load(void* (*lookup)(const char* name));
    const std::string& missing() const { return missing_; }

private:
    std::string missing_;
};

}  // namespace gles2
