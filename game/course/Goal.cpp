/*
 * Keeps the celebration effects' objects inactive from Awake until they are triggered, skipping
 * empty entries in the list.
 */
#include "game/course/Goal.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void Goal::Awake() {
    for (const auto& effect : particleSystems)
        if (effect) effect->sceneObject()->SetActive(false);
}

void Goal::TriggerParticles() {
    for (const auto& effect : particleSystems) {
        if (!effect) continue;
        // Activation comes before Play because Awake left the effect's object inactive.
        effect->sceneObject()->SetActive(true);
        // Also for effects authored without playOnAwake.
        effect->Play();
    }
}

}  // namespace kitrace

using kitrace::Goal;
ENGINE_COMPONENT(Goal, engine::Component) { b.Field("particleSystems", &Goal::particleSystems); }
