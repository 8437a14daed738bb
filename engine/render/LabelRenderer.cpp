/*
 * Builds all visible label text into one vertex list on the CPU and draws it with a single call.
 * LabelLayout decides where each label goes and in what order; Draw turns its characters into
 * glyph quads, outline copies first and the fill last. Depth testing is off, so the order of the
 * vertices alone decides what covers what. The constructor needs a current GL context, as it makes
 * the shader program, vertex array and buffer at once.
 */
#include "engine/render/LabelRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/WorldLabel.h"

namespace engine {

LabelRenderer::LabelRenderer()
    : program_(std::make_unique<ShaderProgram>("Text", shaders::kTextVertex, shaders::kTextFragment)),
      vao_(gl::NewVertexArray()), vbo_(gl::NewBuffer()) {
    glBindVertexArray(vao_.get());
    // Bound before the attribute calls because each glVertexAttribPointer stores the buffer bound
    // at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, uv)));
    glBindVertexArray(0);
}

// Defined here, where ShaderProgram is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
LabelRenderer::~LabelRenderer() = default;

// Returns a zero Result, with no GL state touched by its own code, when no label is placed or the
// font cannot be had.
LabelRenderer::Result LabelRenderer::Draw(const Camera& camera) {
    Result result;
    Font* font = nullptr;
    try {
        font = &Font::Default();
    } catch (const std::exception& e) {
        // Draw tries the font again on each call, so the flag keeps a missing font from filling
        // the log.
        static bool told = false;
        if (!told) Log::Error("world labels: {}", e.what());
        told = true;
        return result;
    }
    const std::vector<LabelLayout::Placed> placed = LabelLayout::Layout(camera, *font);
    if (placed.empty()) return result;

    const Rect view = camera.pixelRect();
    const float screenScale = camera.targetSize().x / 1080.0f;
    vertices_.clear();
    auto quad = [&](float x0, float y0, float x1, float y1, const Font::Glyph& g, const Vector4& c) {
        // Glyph boxes are y-down from the baseline; the viewport is y-up.
        const TextVertex a{{x0, y0}, c, {g.u0, g.v0}}, b{{x1, y0}, c, {g.u1, g.v0}};
        const TextVertex d{{x1, y1}, c, {g.u1, g.v1}}, e{{x0, y1}, c, {g.u0, g.v1}};
        // Two triangles, a-b-d and a-d-e, share the diagonal from a to d: six vertices for each
        // glyph.
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    };
    for (const LabelLayout::Placed& p : placed) {
        const WorldLabel& l = *p.label;
        const float scale = p.scale;
        const auto codepoints = Font::DecodeUtf8(l.text);
        // Centred on its stacked box, baseline a little below the centre, relative to the viewport.
        const Vector2 origin(p.box.center.x - p.box.size.x * 0.5f, p.box.center.y - font->ascent() * scale * 0.35f);
        // 2.5 pixels at width 1080 and 1.25 at 540; from width 432 down it stays at 1.
        const float outline = std::max(1.0f, 2.5f * screenScale);
        std::vector<Vector2> passes;
        // An outline with alpha 0 adds no passes. Otherwise eight copies surround the text; 0.7 is
        // about 1 / sqrt(2), which puts the diagonal copies at nearly the same distance as the
        // straight ones.
        if (l.outlineColor.a > 0)
            passes = {{-outline, 0}, {outline, 0}, {0, -outline}, {0, outline},
                      {-outline * 0.7f, -outline * 0.7f}, {outline * 0.7f, outline * 0.7f},
                      {-outline * 0.7f, outline * 0.7f}, {outline * 0.7f, -outline * 0.7f}};
        // The unshifted pass goes last so that the fill covers the outline copies.
        passes.push_back({0, 0});
        for (std::size_t pass = 0; pass < passes.size(); ++pass) {
            const bool main = pass + 1 == passes.size();
            const Color c = main ? l.color : l.outlineColor;
            // Outline copies have half alpha and overlap: where two of them meet, an opaque
            // outline colour covers 0.75.
            const Vector4 rgba(c.r, c.g, c.b, c.a * (main ? 1.0f : 0.5f));
            float pen = origin.x + passes[pass].x;
            for (std::uint32_t cp : codepoints) {
                const Font::Glyph* g = font->Find(cp);
                if (!g) g = font->Find('?');
                const float y = origin.y + passes[pass].y;
                // Subtracting flips the glyph to y up: y0 = -30 at scale 0.5 puts the top edge 15
                // pixels above the baseline.
                quad(pen + g->x0 * scale, y - g->y0 * scale, pen + g->x1 * scale, y - g->y1 * scale, *g, rgba);
                pen += g->advance * scale;
            }
        }
        ++result.labels;
    }
    program_->Use();
    glUniform2f(program_->Uniform("uViewportSize"), view.width, view.height);
    glUniform1i(program_->Uniform("uAtlas"), 0);
    font->Bind(0);
    // Labels are drawn over the scene whatever its depth; the test is switched on again after the
    // draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The alpha factor of GL_ONE keeps an opaque target opaque: 0.5 drawn over 1 gives 0.5 + 1 *
    // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(TextVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    result.drawCalls = 1;
    result.triangles = static_cast<int>(vertices_.size() / 3);
    return result;
}

}  // namespace engine
