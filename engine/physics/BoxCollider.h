#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box, `size` wide in the transform's local units, centred at `center`.
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< local units
    Vector3 size{1, 1, 1};    ///< full edge lengths, local units

    Vector3 ShapeCenter() const override { return center; }
    ColliderShape ShapeFor(const Vector3& absScale) const override;
    ColliderFields Fields() const override { return {center, size, 0, 0, 0, 0, isTrigger}; }
};

}  // namespace engine
