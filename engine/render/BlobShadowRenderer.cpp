#include "engine/render/BlobShadowRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr float kLift = 0.03f;   // off the ground, so the disc never fights it for depth
constexpr float kProbe = 0.5f;   // the ray starts this far above the object's lowest point
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool HasBlob(const SceneObject& o) {
    for (BlobShadow* b : o.GetComponents<BlobShadow>())
        if (b->enabled()) return true;
    return false;
}

bool InsideAnotherBlob(const SceneObject& o) {
    for (Transform* t = o.transform()->parent(); t; t = t->parent())
        if (HasBlob(*t->sceneObject())) return true;
    return false;
}

// A renderer under `root` that belongs to a nested blob's object (a part being carried): that
// object's footprint is its own, and an oar held sideways must not widen its carrier's shadow.
bool UnderNestedBlob(const Transform& renderer, const Transform& root) {
    for (const Transform* t = &renderer; t && t != &root; t = t->parent())
        if (HasBlob(*t->sceneObject())) return true;
    return false;
}
}  // namespace

BlobShadowRenderer::BlobShadowRenderer()
    : program_(std::make_unique<ShaderProgram>("Blob", shaders::kParticleVertex, shaders::kParticleFragment)),
      quads_(64, 16 * 1024) {}

BlobShadowRenderer::~BlobShadowRenderer() = default;

bool BlobShadowRenderer::Place(const BlobShadow& blob, Disc& disc) {
    const SceneObject& o = *blob.sceneObject();
    if (!blob.isActiveAndEnabled() || blob.strength <= 0 || InsideAnotherBlob(o)) return false;
    // The footprint of what the object shows, seen from above.
    Bounds bounds;
    bool any = false;
    for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || UnderNestedBlob(*r->transform(), *o.transform())) continue;
        const Bounds b = r->worldBounds();
        if (any) bounds.Encapsulate(b);
        else bounds = b;
        any = true;
    }
    const Vector3 position = o.transform()->position();
    const Vector3 foot = any ? Vector3(bounds.center().x, bounds.min.y, bounds.center().z) : position;
    const float fitted = any ? std::max(bounds.extents().x, bounds.extents().z) * 1.3f : 0.0f;
    const float radius = blob.radius > 0 ? blob.radius : fitted;
    if (radius <= 0.01f) return false;

    // The object's own colliders (a racer's capsule, a vehicle's body) are not its ground.
    int mask = LayerMask::kEverything;
    for (Collider* c : o.GetComponentsInChildren<Collider>(true)) mask &= ~(1 << (c->sceneObject()->layer & 31));
    const Vector3 origin = foot + Vector3(0, kProbe, 0);
    RaycastHit hit;
    if (!Physics::Raycast(origin, {0, -1, 0}, &hit, blob.fadeHeight + kProbe, mask, QueryTriggerInteraction::Ignore))
        return false;
    const float height = std::max(hit.distance - kProbe, 0.0f);
    const float fade = 1.0f - height / blob.fadeHeight;
    if (fade <= 0) return false;
    disc.normal = glm::dot(hit.normal, hit.normal) > 1e-6f ? glm::normalize(hit.normal) : Vector3(0, 1, 0);
    disc.centre = hit.point + disc.normal * kLift;
    // Higher up the shadow spreads and pales, as a soft sun's would.
    disc.radius = radius * (1.0f + 0.4f * (1.0f - fade));
    disc.alpha = blob.strength * fade;
    return true;
}

int BlobShadowRenderer::Draw(const Camera& camera, float darkness, float maxDistance, const Vector4& fog,
                             const Vector3& fogColor) {
    const Vector3 eye = camera.transform()->position();
    quads_.Clear();
    for (BlobShadow* blob : InstanceList<BlobShadow>::Items()) {
        if (blob->IsDestroyed() || !(camera.cullingMask & (1 << (blob->sceneObject()->layer & 31)))) continue;
        if (glm::length(blob->transform()->position() - eye) > maxDistance) continue;
        Disc d;
        if (!Place(*blob, d)) continue;
        const Vector3 seed = std::abs(d.normal.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        const Vector3 ax = glm::normalize(glm::cross(d.normal, seed)) * d.radius;
        const Vector3 ay = glm::cross(d.normal, ax);
        const std::uint8_t color[4] = {0, 0, 0, Byte(d.alpha * darkness)};
        quads_.Add({d.centre - ax - ay, d.centre + ax - ay, d.centre + ax + ay, d.centre - ax + ay}, color);
    }
    const std::size_t quads = quads_.quads();
    if (quads == 0) return 0;
    quads_.Upload();

    UseQuadProgram(*program_, camera, fog, fogColor);
    glUniform4f(program_->Uniform("uColor"), 1, 1, 1, 1);
    glUniform1f(program_->Uniform("uAdditive"), 0.0f);
    Texture::Get("blob")->Bind(0);
    // Seen through, on top of the ground it lies on, never hiding what stands on it.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    quads_.Draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(quads);
}

}  // namespace engine
