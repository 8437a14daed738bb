#pragma once
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

/// Opacity and input state of a subtree. Nested groups multiply their alpha; a subtree takes
/// input only when every group above it is interactable (or up to a group that ignores its
/// parents). A group that does not block raycasts lets the pointer through to what is below.
class CanvasGroup : public Component {
public:
    bool WantsFrameHooks() const override { return false; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Whether the groups from `object` up allow its controls to take input.
    static bool AllowsInteraction(const SceneObject* object);
    /// Product of the group alphas from `object` up.
    static float EffectiveAlpha(const SceneObject* object);
};

}  // namespace engine
