#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider, Collider) {
    b.Field("isTrigger", &SphereCollider::isTrigger);
    b.Field("center", &SphereCollider::center);
    b.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = std::fabs(radius) * std::max({absScale.x, absScale.y, absScale.z});
    return s;
}

}  // namespace engine
