#pragma once
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// One point where two colliders touch, as seen from the receiver.
struct ContactPoint {
    Vector3 point{0, 0, 0};   ///< world position on the other collider's surface
    Vector3 normal{0, 1, 0};  ///< unit, pointing from the other collider towards the receiver
    float separation = 0;     ///< signed distance, negative while penetrating (units)
};

/// What OnCollisionEnter/Stay/Exit tell a component about the other side of a contact.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    Collider* thisCollider = nullptr;  ///< the receiver's own collider of the pair
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, none when it is static
    Vector3 relativeVelocity{0, 0, 0};  ///< other's velocity minus the receiver's (units per second)
    std::vector<ContactPoint> contacts;  ///< empty on Exit
    SceneObject* sceneObject() const;  ///< the other collider's object
    Transform* transform() const;
};

}  // namespace engine
