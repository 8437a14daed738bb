/*
 * Allocates an RGBA8 texture with an optional depth renderbuffer behind one framebuffer, and reads
 * its pixels back. The constructor only checks and stores the sizes; BindForDrawing triggers
 * Create, so an object can be made before a GL context exists. A set fbo_ is the sign that the GL
 * objects are there.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw std::invalid_argument("render texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " (1..8192 each)");
    // 0 bits is allowed and means no depth buffer, in which case depth tests always pass.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        throw std::invalid_argument("render texture depth of " + std::to_string(depthBits) + " bits (0, 16 or 24)");
}

void RenderTexture::Create() {
    color_ = GlTexture(gl::NewTexture());
    glBindTexture(GL_TEXTURE_2D, color_.get());
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // the first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::SetLinearClamped();
    fbo_ = GlFramebuffer(gl::NewFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
    if (depthBits_ > 0) {
        depth_ = GlRenderbuffer(gl::NewRenderbuffer());
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render texture " + std::to_string(width_) + " x " + std::to_string(height_) +
                                 ": the framebuffer is incomplete");
}

void RenderTexture::BindForDrawing() {
    if (!fbo_) Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() {
    if (!fbo_) return {};
    // Four bytes a pixel: 64 x 32 gives 8192.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    GLint previous = 0;
    // Only the read binding is switched and put back, so a pass drawing elsewhere keeps its
    // target.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return px;
}

}  // namespace engine
