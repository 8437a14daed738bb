#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace kitrace {

/// Lookups over a scene object's children that the engine's component queries do not cover.
struct SceneObjectHelper {
    /// The T of every direct child of parent (not deeper) whose tag is tag, in child order; a
    /// tagged child without a T gives a null entry, so callers can tell it from no child at all.
    template <class T>
    static std::vector<T*> FindComponentsInChildWithTag(const engine::SceneObject* parent, const std::string& tag) {
        std::vector<T*> out;
        if (!parent) return out;
        for (engine::Transform* child : parent->transform()->children())
            if (child->sceneObject()->CompareTag(tag)) out.push_back(child->sceneObject()->GetComponent<T>());
        return out;
    }
};

}  // namespace kitrace
