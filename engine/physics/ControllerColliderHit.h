#pragma once
#include "engine/core/MathUtil.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// A collider that blocked a CharacterController during Move, told to the controller's components.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};          ///< world contact point on the collider
    Vector3 normal{0, 1, 0};         ///< unit surface normal at the point, towards the controller
    Vector3 moveDirection{0, 0, 0};  ///< unit direction of the move pass that hit
    float moveLength = 0;            ///< length of the move pass that hit (units)
    Rigidbody* rigidbody() const;
    SceneObject* sceneObject() const;
    Transform* transform() const;
};

}  // namespace engine
