#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Collider, Component) {}

Collider::Collider() : body_(std::make_unique<ColliderBody>()) {
    body_->object.setUserPointer(this);
    body_->object.setUserIndex(kColliderObjectTag);
}

Collider::~Collider() {
    // Normally gone already through OnDisable; this covers a world or engine torn down oddly.
    if (world_) world_->RemoveCollider(this, true, false);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? body_->rigidbody : nullptr; }

Quaternion Collider::ShapeRotation() const {
    if (KeepsUpright()) return Quaternion(1, 0, 0, 0);
    const Transform* t = transform();
    // Without negative scales the product of the local rotations is the answer.
    bool mirrored = false;
    for (const Transform* p = t; p && !mirrored; p = p->parent()) {
        const Vector3 s = p->localScale();
        mirrored = s.x < 0 || s.y < 0 || s.z < 0;
    }
    if (!mirrored) return t->rotation();
    // A mirrored box, sphere or capsule is the same shape turned some way: read the axes off the
    // drawn matrix, and flip one when they form a mirror (every shape here is symmetric about
    // its own axes).
    const glm::mat3 a(t->localToWorldMatrix());
    glm::vec3 x = a[0], y = a[1];
    if (glm::length(x) < 1e-6f || glm::length(y) < 1e-6f) return t->rotation();
    x = glm::normalize(x);
    y = glm::normalize(y - x * glm::dot(x, y));
    glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

Aabb Collider::bounds() const {
    const Transform* t = transform();
    const Vector3 absScale = glm::abs(t->lossyScale());
    const ColliderShape d = ShapeFor(absScale);
    const Vector3 c = t->TransformPoint(ShapeCenter());
    const glm::mat3 r = glm::mat3_cast(ShapeRotation());
    glm::mat3 a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = std::fabs(r[i][j]);
    Vector3 e(0);
    switch (d.kind) {
        case ColliderShape::Kind::Box: e = a * d.halfExtents; break;
        case ColliderShape::Kind::Sphere: e = Vector3(d.radius); break;
        case ColliderShape::Kind::Capsule: {
            Vector3 axis(0);
            axis[d.direction] = std::fmax(0.0f, d.height * 0.5f - d.radius);
            e = a * axis + Vector3(d.radius);
            break;
        }
    }
    return Aabb{c - e, c + e};
}

void Collider::OnEnable() {
    if (Engine::HasCurrent()) PhysicsWorld::Of(Engine::Current()).AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this, false);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(this, true);
    // Disabled colliders are out of the world but may still hold ignored pairs.
    else if (Engine::HasCurrent())
        if (PhysicsWorld* w = PhysicsWorld::Find(Engine::Current())) w->SetIgnoreCollision(this, nullptr, false);
}

}  // namespace engine
