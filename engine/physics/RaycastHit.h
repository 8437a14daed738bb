#pragma once
#include "engine/core/MathUtil.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// One hit of a ray or shape cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};   ///< world point of first contact
    Vector3 normal{0, 0, 0};  ///< unit surface normal there, against the cast direction
    float distance = 0;       ///< how far the ray or shape travelled before touching (units)
    Rigidbody* rigidbody() const;
    SceneObject* sceneObject() const;
    Transform* transform() const;
};

}  // namespace engine
