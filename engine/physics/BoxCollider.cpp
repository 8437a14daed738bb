#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider, Collider) {
    b.Field("isTrigger", &BoxCollider::isTrigger);
    b.Field("center", &BoxCollider::center);
    b.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::abs(size) * absScale * 0.5f;
    return s;
}

}  // namespace engine
