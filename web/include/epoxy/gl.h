#pragma once
// The web build draws through WebGL 2, which is OpenGL ES 3.0: the engine's GL calls are the ES 3
// subset, and the one desktop call it uses is mapped here.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}
