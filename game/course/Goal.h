#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace kitrace {

/// The goal line. Its object carries the trigger that vehicles detect; the celebration
/// effects stay off until the user arrives.
class Goal : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;  ///< the celebration effects

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    /// Switches the effects on; they play from the start.
    void TriggerParticles();
};

}  // namespace kitrace
