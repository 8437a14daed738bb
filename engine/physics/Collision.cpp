/*
 * Derives the object, transform and body behind a reported contact or hit from its collider
 * pointer at the moment of the call, giving null when no collider is set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

SceneObject* Collision::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

// Looked up live, unlike the `rigidbody` field stored in Collision: attachedRigidbody() gives null
// once the collider is out of its world, even if it still exists.
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
SceneObject* ControllerColliderHit::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider ? collider->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
SceneObject* RaycastHit::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
