/*
 * Ties a component to its Bullet body. Enabling it registers it with the current engine's
 * PhysicsWorld; disabling, destroying or destructing it asks that world to remove it while world_
 * is set. Velocities are read from the Bullet body when one exists and from the cached fields
 * otherwise. The setters fill the cache either way, and AddForce goes through SetVelocity, so it
 * works in both states.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody, Component) {
    b.Field("mass", &Rigidbody::mass).Range(0.001, 100000);
    b.Field("isKinematic", &Rigidbody::isKinematic);
    b.Field("useGravity", &Rigidbody::useGravity);
    b.Field("drag", &Rigidbody::drag).Range(0, 1000);
    b.Field("angularDrag", &Rigidbody::angularDrag).Range(0, 1000);
    b.Field("freezeRotation", &Rigidbody::freezeRotation);
}

Rigidbody::Rigidbody() : body_(std::make_unique<RigidbodyBody>()) {}

Rigidbody::~Rigidbody() {
    // Normally gone already through OnDisable; this covers a world or engine torn down oddly.
    if (world_) world_->RemoveBody(this, false);
}

void Rigidbody::OnEnable() {
    if (Engine::HasCurrent()) PhysicsWorld::Of(Engine::Current()).AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(this);
}

Vector3 Rigidbody::velocity() const {
    return body_->body ? bt::FromBt(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (body_->body) {
        body_->body->setLinearVelocity(bt::ToBt(v));
        // A sleeping Bullet body is not moved by the step, so it is woken or the new velocity
        // would have no effect.
        body_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_->body ? bt::FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (body_->body) {
        body_->body->setAngularVelocity(bt::ToBt(w));
        body_->body->activate(true);
    }
}

// Turns the vector into a velocity change applied at once, so several calls add up. With force 10,
// mass 2 and deltaTime 0.02, Force adds 10 / 2 * 0.02 = 0.1, Acceleration 0.2, Impulse 5 and
// VelocityChange 10.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps a mass of 0 from dividing by zero.
    const float m = std::max(mass, 1e-4f);
    const float dt = Time::deltaTime;
    Vector3 dv(0);
    switch (mode) {
        case ForceMode::Force: dv = force / m * dt; break;
        case ForceMode::Acceleration: dv = force * dt; break;
        case ForceMode::Impulse: dv = force / m; break;
        case ForceMode::VelocityChange: dv = force; break;
    }
    SetVelocity(velocity() + dv);
}

std::vector<Collider*> Rigidbody::attachedColliders() const {
    std::vector<Collider*> out;
    // The child search can also reach colliders that belong to another body further down, hence
    // the check.
    for (Collider* c : sceneObject()->GetComponentsInChildren<Collider>())
        if (c->attachedRigidbody() == this) out.push_back(c);
    return out;
}

}  // namespace engine
