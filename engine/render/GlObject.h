#pragma once
#include <epoxy/gl.h>

#include <utility>

namespace engine {

/// Tracks whether a GL context is alive. Handles freed after the context went away skip the GL
/// call: the driver already dropped everything with the context.
class GlContextState {
public:
    static bool Alive() { return generation_ != 0; }
    static unsigned Generation() { return generation_; }
    static void ContextCreated() { generation_ = ++counter_; }
    static void ContextDestroyed() { generation_ = 0; }

private:
    static inline unsigned generation_ = 0;
    static inline unsigned counter_ = 0;
};

/// One owned GL name (buffer, texture, framebuffer, ...): moved, never copied, deleted once.
template <void (*Delete)(GLuint)>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id), generation_(GlContextState::Generation()) {}
    ~GlObject() { Release(); }
    GlObject(GlObject&& o) noexcept : id_(std::exchange(o.id_, 0)), generation_(o.generation_) {}
    GlObject& operator=(GlObject&& o) noexcept {
        if (this != &o) {
            Release();
            id_ = std::exchange(o.id_, 0);
            generation_ = o.generation_;
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint get() const { return id_; }
    /// Holds a name of the current context (lazily made objects check this, so caches that
    /// outlive a context make their objects again in the next one).
    explicit operator bool() const { return id_ != 0 && generation_ == GlContextState::Generation(); }
    void Release() {
        // Only the context that made the name may free it; a newer context never saw it.
        if (id_ && GlContextState::Generation() == generation_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
    unsigned generation_ = 0;
};

namespace gl {
inline void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void DeleteProgram(GLuint id) { glDeleteProgram(id); }

inline GLuint NewBuffer() { GLuint id = 0; glGenBuffers(1, &id); return id; }
inline GLuint NewVertexArray() { GLuint id = 0; glGenVertexArrays(1, &id); return id; }
inline GLuint NewTexture() { GLuint id = 0; glGenTextures(1, &id); return id; }
inline GLuint NewFramebuffer() { GLuint id = 0; glGenFramebuffers(1, &id); return id; }
inline GLuint NewRenderbuffer() { GLuint id = 0; glGenRenderbuffers(1, &id); return id; }

/// Linear filtering and clamped edges for the bound 2D texture: the setting of every render
/// target and glyph atlas, where repeating would bleed the far edge in.
inline void SetLinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace gl

using GlBuffer = GlObject<gl::DeleteBuffer>;
using GlVertexArray = GlObject<gl::DeleteVertexArray>;
using GlTexture = GlObject<gl::DeleteTexture>;
using GlFramebuffer = GlObject<gl::DeleteFramebuffer>;
using GlRenderbuffer = GlObject<gl::DeleteRenderbuffer>;
using GlProgram = GlObject<gl::DeleteProgram>;

}  // namespace engine
