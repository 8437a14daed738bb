/*
 * Registers the box's fields for reflection and turns its size into scaled half extents.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider, Collider) {
    b.Field("isTrigger", &BoxCollider::isTrigger);
    b.Field("center", &BoxCollider::center).Range(-10000, 10000);
    b.Field("size", &BoxCollider::size).Range(0, 10000);
}

ColliderShape BoxCollider::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // abs keeps a negative size usable: (-2, 4, 1) at scale 1 gives (1, 2, 0.5).
    s.halfExtents = glm::abs(size) * absScale * 0.5f;
    return s;
}

}  // namespace engine
