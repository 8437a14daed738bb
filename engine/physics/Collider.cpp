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

Aabb Collider::bounds() const {
    const Transform* t = transform();
    const Vector3 absScale = glm::abs(t->lossyScale());
    const ColliderShape d = ShapeFor(absScale);
    const Vector3 c = t->TransformPoint(ShapeCenter());
    const glm::mat3 r = glm::mat3_cast(t->rotation());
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
