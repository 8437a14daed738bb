#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Material;
}

namespace kitrace {

/// Marks a part as gold: it looks gold, sparkles, and makes the vehicle it sits on faster.
class GoldItem : public engine::Component {
public:
    float SpeedBoost = 0.0f;  ///< added to the vehicle's speed multiplier when the part is placed
    engine::Ref<engine::SceneObject> goldParticles;  ///< the sparkle, a child of the part

    bool WantsFrameHooks() const override { return false; }

    /// Stores the boost, dresses every renderer of the part in goldMaterial and attaches the
    /// sparkle. Returns this, so a spawner can keep it in one line.
    GoldItem* initialize(float speedBoost, const std::shared_ptr<engine::Material>& goldMaterial,
                         const engine::TemplateRef& goldParticlesTemplate);
};

}  // namespace kitrace
