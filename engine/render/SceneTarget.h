#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/GlObject.h"

namespace engine {

class ShaderProgram;

/// A smaller offscreen target the window's 3D scene is drawn into before it is stretched over the
/// window: on a software rasteriser every pixel of the scene is CPU time, and the screens' text
/// and pictures, drawn afterwards at the window's full size, are what must stay sharp.
class SceneTarget {
public:
    /// The share of the window's size (on each side) the scene is drawn at: `asked` when it is
    /// set (kept within 0.25..1), else 0.7 on a software rasteriser and the full size on a GPU.
    static float ScaleFor(float asked, bool software);
    /// The target's size in pixels for a window of `window` pixels at `scale` (never below 1).
    static glm::ivec2 SizeFor(glm::ivec2 window, float scale);

    /// Binds the target at the given size (making or resizing it) and clears it to black, as the
    /// window's own framebuffer starts a frame.
    SceneTarget();
    ~SceneTarget();
    void Begin(glm::ivec2 size);
    /// Stretches the target over the default framebuffer of `window` pixels (filtered) and leaves
    /// the default framebuffer bound. Drawn with a program of our own rather than a framebuffer
    /// blit: a software rasteriser builds its blit program anew in every run (70 ms before the
    /// first picture), where ours comes from the driver's shader cache.
    void PresentTo(glm::ivec2 window);
    GLuint framebuffer() const { return fbo_.get(); }
    glm::ivec2 size() const { return size_; }

private:
    GlFramebuffer fbo_;
    GlTexture color_;
    GlRenderbuffer depth_;
    glm::ivec2 size_{0, 0};
    std::unique_ptr<ShaderProgram> present_;
    GlVertexArray emptyVao_;
};

}  // namespace engine
