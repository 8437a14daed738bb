/*
 * Gives the 3D scene a framebuffer of its own size and stretches the result over the window. Begin
 * allocates the attachments when needed, binds them and clears; PresentTo then samples the colour
 * texture in a single draw to framebuffer 0. Begin must come first, as it creates the texture that
 * PresentTo reads, and both need a current GL context.
 */
#include "engine/render/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

float SceneTarget::ScaleFor(float asked, bool software) {
    if (asked > 0) return std::clamp(asked, 0.25f, 1.0f);
    // 0.7 of each side is half the pixels: the scene's cost halves and edges stay smooth enough
    // once stretched; at 0.5 the racers' faces and the road's lines go soft.
    return software ? 0.7f : 1.0f;
}

// Rounds each side to the nearest pixel: 1280 x 720 at 0.7 gives 896 x 504. The floor of 1 matters
// for a window of size 0, because a framebuffer with empty attachments is incomplete.
glm::ivec2 SceneTarget::SizeFor(glm::ivec2 window, float scale) {
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(window.x) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(window.y) * scale)))};
}

// Defined here, where ShaderProgram is a complete type, because the unique_ptr member has to be
// able to delete it.
SceneTarget::SceneTarget() = default;
SceneTarget::~SceneTarget() = default;

void SceneTarget::Begin(glm::ivec2 size) {
    // Storage is remade only on the first call or when the size changes; other frames just bind
    // and clear.
    if (!fbo_ || size != size_) {
        size_ = size;
        color_ = GlTexture(gl::NewTexture());
        glBindTexture(GL_TEXTURE_2D, color_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::SetLinearClamped();
        glBindTexture(GL_TEXTURE_2D, 0);
        depth_ = GlRenderbuffer(gl::NewRenderbuffer());
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        fbo_ = GlFramebuffer(gl::NewFramebuffer());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, size_.x, size_.y);
    // glClear obeys the scissor box and the write masks, so state left by an earlier pass could
    // otherwise keep old pixels or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneTarget::PresentTo(glm::ivec2 window) {
    if (!present_) {
        present_ = std::make_unique<ShaderProgram>("Present", shaders::kPresentVertex, shaders::kPresentFragment);
        present_->Use();
        // A sampler's unit is stored in the program, so setting it once is enough.
        glUniform1i(present_->Uniform("uScene"), 0);
    }
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    if (!emptyVao_) emptyVao_ = GlVertexArray(gl::NewVertexArray());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    present_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Only the depth test is turned back on; blending and culling stay off for whatever draws
    // next.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
