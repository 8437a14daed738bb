/*
 * Gives a pad's tagged surfaces one shared material copy and animates it. Create must succeed
 * before Ease or SetColor has an effect; until then material_ is null and both do nothing. A
 * caller sets a flash colour with SetColor, and repeated Ease calls bring it back to the recorded
 * rest colour.
 */
#include "game/course/PadSurfaces.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/SceneObjectHelper.h"

namespace kitrace {

std::string PadSurfaces::Problem(const engine::SceneObject& pad) {
    const auto surfaces = SceneObjectHelper::FindComponentsInChildWithTag<engine::MeshRenderer>(&pad, kTag);
    if (surfaces.empty()) return std::string("expected a direct child tagged \"") + kTag + "\"";
    // A null entry here is a tagged child that has no MeshRenderer.
    for (const engine::MeshRenderer* surface : surfaces)
        if (!surface || !surface->sharedMaterial())
            return std::string("expected every child tagged \"") + kTag + "\" to carry a MeshRenderer with a material";
    return {};
}

void PadSurfaces::Create(engine::SceneObject& pad, const char* kind) {
    if (const std::string problem = Problem(pad); !problem.empty()) {
        engine::Log::Error("{} \"{}\": {}; the pad does nothing", kind, pad.name, problem);
        return;
    }
    const auto surfaces = SceneObjectHelper::FindComponentsInChildWithTag<engine::MeshRenderer>(&pad, kTag);
    // Copied from the shared material, so later colour and offset changes leave the source asset
    // as it was.
    material_ = std::make_shared<engine::Material>(*surfaces.front()->sharedMaterial());
    material_->name += " (Instance)";
    for (engine::MeshRenderer* surface : surfaces) surface->SetSharedMaterial(material_);
    startColor_ = material_->color();
}

void PadSurfaces::Ease(float t, float scrollSpeed, float dt) {
    if (!material_) return;
    // Blends from the current colour, so each call closes a share of the remaining gap: t 0.1
    // takes a channel from 1.0 to 0.95 when rest is 0.5.
    material_->SetColor(engine::Color::Lerp(material_->color(), startColor_, t));
    material_->SetTextureOffset("_MainTex", material_->mainTextureOffset() + engine::Vector2(0.0f, -1.0f) * scrollSpeed * dt);
}

void PadSurfaces::SetColor(const engine::Color& c) {
    if (material_) material_->SetColor(c);
}

}  // namespace kitrace
