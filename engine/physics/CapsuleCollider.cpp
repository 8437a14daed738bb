/*
 * Describes the capsule's fields to reflection and turns them, with an absolute scale, into the
 * scaled capsule ShapeFor returns.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

ENGINE_ENUM(engine::CapsuleDirection, {{engine::CapsuleDirection::X, "X"},
                                       {engine::CapsuleDirection::Y, "Y"},
                                       {engine::CapsuleDirection::Z, "Z"}});

namespace engine {

ENGINE_COMPONENT(CapsuleCollider, Collider) {
    b.Field("isTrigger", &CapsuleCollider::isTrigger);
    b.Field("center", &CapsuleCollider::center).Range(-10000, 10000);
    b.Field("radius", &CapsuleCollider::radius).Range(0, 10000);
    b.Field("height", &CapsuleCollider::height).Range(0, 10000);
    b.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::ShapeFor(const Vector3& absScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    // The enum's values double as vector indices, so they must stay 0, 1 and 2.
    const int d = static_cast<int>(direction);
    s.direction = d;
    // The two axes across the capsule share one radius, so the larger scale wins: along Y with
    // scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
    s.radius = std::fabs(radius) * std::max(absScale[(d + 1) % 3], absScale[(d + 2) % 3]);
    s.height = std::fabs(height) * absScale[d];
    return s;
}

}  // namespace engine
