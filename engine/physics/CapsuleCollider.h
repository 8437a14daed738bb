#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// Capsule axis for CapsuleCollider::direction.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

/// A capsule along one local axis; `height` includes both caps (a height below 2 × radius is a sphere).
class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};                        ///< local units
    float radius = 0.5f;                            ///< local units
    float height = 2.0f;                            ///< local units, caps included
    CapsuleDirection direction = CapsuleDirection::Y;

    Vector3 ShapeCenter() const override { return center; }
    ColliderShape ShapeFor(const Vector3& absScale) const override;
    ColliderFields Fields() const override {
        return {center, Vector3(0), radius, height, 0, static_cast<int>(direction), isTrigger};
    }
};

}  // namespace engine
