/*
 * Sets the water texture's repeat from the object's world size once in Awake, then moves its
 * offset by waterCurrent each frame. Without a renderer, material_ stays null and Update does
 * nothing.
 */
#include "game/course/WaterMover.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace kitrace {

void WaterMover::Awake() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    material_ = renderer->GetMaterial();
    if (!material_) return;
    const engine::Vector3 s = transform()->lossyScale();
    // The absolute value keeps a mirrored surface's repeat positive: scale (-20, 1, 30) gives (20,
    // 30).
    material_->SetTextureScale("_MainTex", engine::Vector2(std::fabs(s.x), std::fabs(s.z)));
}

void WaterMover::Update() {
    if (!material_) return;
    material_->SetTextureOffset("_MainTex", material_->mainTextureOffset() + waterCurrent * engine::Time::deltaTime);
}

}  // namespace kitrace

using kitrace::WaterMover;
ENGINE_COMPONENT(WaterMover, engine::Component) { b.Field("waterCurrent", &WaterMover::waterCurrent).Range(-100, 100); }
