/*
 * Answers input and opacity questions for an object by walking from it up through its parents and
 * combining the enabled groups found on the way. Nothing is cached, so a changed group counts at
 * the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup, Component) {
    b.Field("alpha", &CanvasGroup::alpha).Range(0, 1)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
    // A null object has no groups to walk, so it is allowed.
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (auto* g : t->sceneObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that cuts off its parents can still
            // block its own subtree.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
    float a = 1.0f;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (auto* g : t->sceneObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            // The group's own alpha is already included: 0.5 under a parent of 0.4 gives 0.2, but
            // 0.5 when it ignores parents.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace engine
