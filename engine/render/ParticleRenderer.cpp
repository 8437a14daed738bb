/*
 * Turns live particles into camera-facing quads and draws them blended, one system at a time. Draw
 * first gathers the enabled, non-empty systems on layers the camera shows and sorts them far to
 * near. For each one it sorts the particles the same way, refills the shared quad batch, uploads
 * it, sets blending, tint and texture from the material, and draws. Because the batch is reused, a
 * system must be drawn before the next one is built.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

ParticleRenderer::ParticleRenderer()
    : program_(std::make_unique<ShaderProgram>("Particle", shaders::kParticleVertex, shaders::kParticleFragment)),
      quads_(256, 64 * 1024) {}

ParticleRenderer::~ParticleRenderer() = default;

namespace {
// One material, made on first use and shared by all systems without their own.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static const auto m = std::make_shared<Material>("Default Particle", "Particle");
    return m;
}
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

ParticleRenderer::Result ParticleRenderer::Draw(const Camera& camera, const Vector4& fog, const Vector3& fogColor) {
    Result result;
    const Vector3 eye = camera.transform()->position();
    const Vector3 camRight = camera.transform()->right(), camUp = camera.transform()->up();
    std::vector<std::pair<float, ParticleSystem*>> systems;
    for (ParticleSystem* ps : InstanceList<ParticleSystem>::Items()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        // cullingMask has one bit per layer; `& 31` keeps the shift inside the 32 bits.
        if (!(camera.cullingMask & (1 << (ps->sceneObject()->layer & 31)))) continue;
        // Systems are ordered by their object's position, not by their particles, so two
        // overlapping systems are layered as wholes.
        systems.push_back({glm::length(ps->transform()->position() - eye), ps});
    }
    if (systems.empty()) return result;
    std::sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a.first > b.first; });

    UseQuadProgram(*program_, camera, fog, fogColor);
    // Quads have to show whichever way their corners wind. Culling is not switched back on before
    // Draw returns.
    glDisable(GL_CULL_FACE);

    for (auto& entry : systems) {
        // A plain name, not a structured binding: lambdas below capture it (clang 14 cannot).
        const auto& ps = entry.second;
        // Back to front inside the system too: soft smoke looks wrong drawn the other way.
        std::vector<const ParticleSystem::Particle*> order;
        order.reserve(ps->particles().size());
        for (const auto& p : ps->particles()) order.push_back(&p);
        std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            // Squared distances give the same order as real ones and save the square roots.
            return glm::dot(ps->WorldPosition(*a) - eye, ps->WorldPosition(*a) - eye) >
                   glm::dot(ps->WorldPosition(*b) - eye, ps->WorldPosition(*b) - eye);
        });
        quads_.Clear();
        for (const auto* p : order) {
            const Vector3 c = ps->WorldPosition(*p);
            const float half = 0.5f * ps->CurrentSize(*p);
            Vector3 ax, ay;
            // A particle that hardly moves has no usable direction to stretch along, and dividing
            // by its speed would blow up, so it is drawn as a billboard.
            if (ps->renderMode == ParticleRenderMode::Stretched && glm::dot(p->velocity, p->velocity) > 1e-8f) {
                Vector3 v = ps->simulationSpace == ParticleSpace::World ? p->velocity : ps->transform()->TransformDirection(p->velocity);
                const float speed = glm::length(v);
                const Vector3 along = v / speed;
                // Perpendicular to both the flight and the line of sight, which turns the streak's
                // broad side to the eye. When the particle flies straight along that line the
                // cross product vanishes, and the camera's right stands in.
                Vector3 side = glm::cross(along, c - eye);
                side = glm::dot(side, side) > 1e-10f ? glm::normalize(side) : camRight;
                ax = side * half;
                // Half the streak's length, as the quad reaches this far both ways. With size 0.2,
                // lengthScale 2, speed 10 and velocityScale 0.1 it is 0.2 + 0.5 = 0.7, a streak
                // 1.4 long.
                ay = along * (half * ps->lengthScale + 0.5f * speed * ps->velocityScale);
            } else {
                // Turns the camera's right and up within the picture plane: at 90 degrees ax
                // points up and ay points left.
                const float r = p->rotation * math::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
                ax = (camRight * cs + camUp * sn) * half;
                ay = (camUp * cs - camRight * sn) * half;
            }
            const Color col = ps->CurrentColor(*p);
            const std::uint8_t color[4] = {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
            quads_.Add({c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay}, color);
        }
        const std::size_t quads = quads_.quads();
        quads_.Upload();

        // Only the material's properties are read; the program stays the particle one whatever
        // shader the material names.
        const auto material = ps->material ? ps->material : DefaultParticleMaterial();
        const bool additive = material->GetFloat("_Additive") > 0.5f;
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Color tint = material->GetColor("_Color");
        glUniform4f(program_->Uniform("uColor"), tint.r, tint.g, tint.b, tint.a);
        glUniform1f(program_->Uniform("uAdditive"), additive ? 1.0f : 0.0f);
        auto tex = material->GetTexture("_MainTex");
        (tex ? tex : Texture::Get("circle"))->Bind(0);
        quads_.Draw();
        result.particles += static_cast<int>(quads);
        ++result.drawCalls;
    }
    glBindVertexArray(0);
    // The last system may have left additive blending on, so the alpha blend is put back for
    // whatever draws next.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return result;
}

}  // namespace engine
