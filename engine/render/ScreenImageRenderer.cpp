/*
 * Draws one textured quad per call, either tinted as a whole or split at a height into a tinted
 * lower part and a grey upper part. Draw chooses the texture, gets the shared program and vertex
 * array from Current, uploads the picture's values as uniforms and issues four vertices. Since the
 * program keeps its uniforms between calls, whatever a picture depends on has to be set again each
 * time.
 */
#include "engine/render/ScreenImageRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The quad comes from the corner uniforms by vertex number, so no vertex buffer is needed.
constexpr const char* kVertex = R"(
uniform vec2 uCorners[4];   // framebuffer pixels, y down: bottom-left, top-left, top-right, bottom-right
uniform vec2 uFramebuffer;
uniform vec4 uUvRect;       // x, y, width, height
uniform float uFlipV;       // 1: the texture's first row is the picture's top
out vec2 vUv;
out vec2 vLocal;            // 0..1 across the picture, y up
const vec2 kLocal[4] = vec2[4](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
void main() {
    vec2 p = uCorners[gl_VertexID];
    vLocal = kLocal[gl_VertexID];
    vec2 uv = uUvRect.xy + vLocal * uUvRect.zw;
    vUv = vec2(uv.x, mix(uv.y, 1.0 - uv.y, uFlipV));
    gl_Position = vec4(p.x / uFramebuffer.x * 2.0 - 1.0, 1.0 - p.y / uFramebuffer.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uSplit;
uniform float uSplitY;
uniform vec4 uUnfilledColor;
in vec2 vUv;
in vec2 vLocal;
out vec4 fragColor;
void main() {
    vec4 t = texture(uMainTex, vUv);
    vec4 filled = t * uColor;
    if (uSplit == 0) { fragColor = filled; return; }
    float grey = dot(t.rgb, vec3(0.299, 0.587, 0.114));
    vec4 unfilled = vec4(vec3(grey) * uUnfilledColor.rgb, t.a * uUnfilledColor.a * uColor.a);
    // One pixel of soft edge; at 0 nothing is filled, at 1 everything.
    float edge = max(fwidth(vLocal.y), 1e-5);
    float below = clamp((uSplitY - vLocal.y) / edge + 0.5, 0.0, 1.0);
    fragColor = mix(unfilled, filled, below);
}
)";

// GL names mean something only in the context that made them, so the generation is kept beside
// them.
struct Programs {
    unsigned generation = 0;
    std::unique_ptr<ShaderProgram> program;
    GlVertexArray vao;
};

// Rebuilds on first use or after the context generation changes. The generation is stored last: if
// the shader fails to build and throws, the next call tries again.
Programs& Current() {
    static Programs p;
    if (!p.program || p.generation != GlContextState::Generation()) {
        p.program = std::make_unique<ShaderProgram>("Screen image", kVertex, kFragment);
        p.vao = GlVertexArray(gl::NewVertexArray());
        p.generation = GlContextState::Generation();
    }
    return p;
}

Vector4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

bool ScreenImageRenderer::IsScreenShader(const std::string& shader) { return shader == "Screen" || shader == "SplitColor"; }

void ScreenImageRenderer::Draw(const ScreenImageDraw& d) {
    GLuint texture = 0;
    bool flip = false;
    if (d.renderTexture) {
        texture = d.renderTexture->colorTexture();
        // Leaves before any state is set up for the draw.
        if (!texture) return;  // nothing was drawn into it yet
    }
    Programs& p = Current();
    ShaderProgram& program = *p.program;
    program.Use();
    // A material with any other shader name takes the plain path.
    const bool split = d.material && d.material->shader() == "SplitColor";
    Color tint = d.material ? d.material->GetColor("_Color") : Color(1, 1, 1, 1);
    // Channels multiply, so a material alpha of 0.5 under a draw alpha of 0.5 gives 0.25.
    tint = Color(tint.r * d.color.r, tint.g * d.color.g, tint.b * d.color.b, tint.a * d.color.a);
    glActiveTexture(GL_TEXTURE0);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        std::shared_ptr<Texture> main = d.material ? d.material->GetTexture("_MainTex") : nullptr;
        // With white as the texture the quad shows the bare tint.
        if (!main) main = Texture::Get("white");
        main->Bind(0);
        flip = true;  // image files keep their top row first
    }
    glUniform1i(program.Uniform("uMainTex"), 0);
    glUniform2fv(program.Uniform("uCorners"), 4, glm::value_ptr(d.corners[0]));
    glUniform2f(program.Uniform("uFramebuffer"), d.framebufferSize.x, d.framebufferSize.y);
    glUniform4f(program.Uniform("uUvRect"), d.uvRect.x, d.uvRect.y, d.uvRect.width, d.uvRect.height);
    glUniform1f(program.Uniform("uFlipV"), flip ? 1.0f : 0.0f);
    glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(Rgba(tint)));
    // Sent on every call, since a split picture would otherwise leave 1 behind for the next plain
    // one. The two split values can be skipped when this is 0, as the shader returns before using
    // them.
    glUniform1i(program.Uniform("uSplit"), split ? 1 : 0);
    if (split) {
        glUniform1f(program.Uniform("uSplitY"), d.material->GetFloat("_SplitColorY"));
        glUniform4fv(program.Uniform("uUnfilledColor"), 1, glm::value_ptr(Rgba(d.material->GetColor("_UnfilledColor"))));
    }
    if (d.clipped) {
        // glScissor counts y from the bottom, so the clip box is flipped: in a framebuffer 720
        // high, y 100..300 becomes 420..620. Low edges are truncated and high edges rounded, and
        // the size is held at 0 or more because a negative one is a GL error.
        const int x0 = static_cast<int>(d.clip.x), x1 = static_cast<int>(d.clip.z + 0.5f);
        const int y0 = static_cast<int>(d.framebufferSize.y - d.clip.w), y1 = static_cast<int>(d.framebufferSize.y - d.clip.y + 0.5f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75. With
    // GL_SRC_ALPHA for alpha too, the source alpha would be squared.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The corners run clockwise on screen, which GL takes for a back face by default, so culling
    // could drop the picture.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(p.vao.get());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBindVertexArray(0);
}

}  // namespace engine
