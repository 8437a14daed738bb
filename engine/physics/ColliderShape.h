#pragma once
#include "engine/core/MathUtil.h"

namespace engine {

/// A collider's shape in world units (after the transform's scale), as the physics world builds it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box (units)
    float radius = 0.5f;                    ///< sphere and capsule (units)
    float height = 2.0f;                    ///< capsule, caps included (units)
    int direction = 1;                      ///< capsule axis: 0 = x, 1 = y, 2 = z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

/// A collider's own fields that its shape is made from, packed so the sync before every query
/// can tell "nothing changed" with one comparison instead of rebuilding the shape description.
struct ColliderFields {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    float radius = 0, height = 0, skin = 0;
    int direction = 0;
    bool trigger = false;
    friend bool operator==(const ColliderFields&, const ColliderFields&) = default;
};

}  // namespace engine
