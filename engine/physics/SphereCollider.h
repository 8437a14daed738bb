#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius grows with the largest axis of the world scale.
class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< local units
    float radius = 0.5f;      ///< local units

    Vector3 ShapeCenter() const override { return center; }
    ColliderShape ShapeFor(const Vector3& absScale) const override;
    ColliderFields Fields() const override { return {center, Vector3(0), radius, 0, 0, 0, isTrigger}; }
};

}  // namespace engine
