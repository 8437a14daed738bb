/*
 * Registers the sphere's editable fields and turns its local radius into a world-scaled shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider, Collider) {
    b.Field("isTrigger", &SphereCollider::isTrigger);
    b.Field("center", &SphereCollider::center).Range(-10000, 10000);
    b.Field("radius", &SphereCollider::radius).Range(0, 10000);
}

ColliderShape SphereCollider::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A negative radius counts as its size: -0.5 under scale (1, 3, 2) gives 0.5 * 3 = 1.5.
    s.radius = std::fabs(radius) * std::max({absScale.x, absScale.y, absScale.z});
    return s;
}

}  // namespace engine
