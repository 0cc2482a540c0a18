#pragma once
// Small OpenGL helpers every pass shares.
#include <epoxy/gl.h>

#include <cstddef>

#include "engine/math.h"

namespace platform {

// A colour as the vec4 the shaders take.
inline eng::Vec4 toVec(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

// One float vertex attribute of an interleaved vertex of `stride` bytes.
inline void floatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace platform
