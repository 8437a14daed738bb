#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/GlObject.h"

namespace engine {

/// An offscreen colour target (RGBA8) with a depth buffer, for cameras that draw into a texture
/// (previews, icons). GL objects are made on first use and freed with the RenderTexture, so
/// whoever holds the last shared_ptr owns it.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

    /// Binds the framebuffer for drawing, creating it on first use. Needs a current GL context.
    void BindForDrawing();
    /// The colour texture, e.g. to show the preview in a screen; 0 before the first draw.
    GLuint colorTexture() const { return color_.get(); }
    bool created() const { return static_cast<bool>(fbo_); }
    /// RGBA rows, bottom row first. Empty before anything was drawn.
    std::vector<std::uint8_t> ReadPixels();

private:
    void Create();
    int width_, height_, depthBits_;
    GlFramebuffer fbo_;
    GlTexture color_;
    GlRenderbuffer depth_;
};

}  // namespace engine
