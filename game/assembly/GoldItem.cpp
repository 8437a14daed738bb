/*
 * Turns an already spawned part into a gold one in a single call, leaving out the material swap or
 * the sparkle when its asset is not supplied.
 */
#include "game/assembly/GoldItem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace kitrace {

GoldItem* GoldItem::initialize(float speedBoost, const std::shared_ptr<engine::Material>& goldMaterial,
                               const engine::TemplateRef& goldParticlesTemplate) {
    SpeedBoost = speedBoost;
    // Each material slot gets the same gold material, so a renderer with 3 slots gets 3 entries;
    // one with none still gets 1.
    if (goldMaterial)
        for (engine::MeshRenderer* renderer : sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
                std::max<std::size_t>(1, renderer->materials.size()), goldMaterial));
    if (goldParticlesTemplate) goldParticles = engine::Instantiate(goldParticlesTemplate, transform());
    return this;
}

}  // namespace kitrace

using kitrace::GoldItem;
ENGINE_COMPONENT(GoldItem, engine::Component) { b.Field("SpeedBoost", &GoldItem::SpeedBoost); }
