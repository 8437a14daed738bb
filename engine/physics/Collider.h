#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderBody;

/// Base of every collider. A collider takes part in contacts, moves and queries while it is
/// enabled on an active object; its world pose and size follow its transform (scale and parents
/// included; negative scales act as their absolute value) and are synced before every physics
/// step and query.
///
/// A collider moves with the nearest enabled Rigidbody on its object or a parent; without one it
/// moves with a CharacterController on its own object; otherwise it is static. Two static
/// colliders never make a contact pair, and colliders that move together never pair either.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    bool WantsFrameHooks() const override { return false; }

    bool isTrigger = false;  ///< reports overlaps as trigger contacts and never blocks anything

    /// The body carrying this collider, none for static colliders and controllers.
    Rigidbody* attachedRigidbody() const;
    /// World bounds (synced first).
    Aabb bounds() const;
    /// Takes part in physics right now: enabled, on an active object and not destroyed.
    bool participating() const { return isActiveAndEnabled(); }

    /// Local centre of the shape, in the transform's unscaled local frame.
    virtual Vector3 ShapeCenter() const = 0;
    /// The shape in world units for the transform's absolute world scale.
    virtual ColliderShape ShapeFor(const Vector3& absScale) const = 0;
    /// Whether the shape is a trigger (controllers never are).
    virtual bool IsTriggerShape() const { return isTrigger; }
    /// Shapes that stay world-upright whatever the transform's rotation (controllers).
    virtual bool KeepsUpright() const { return false; }
    /// Extra reach for contacts beyond the shape (a controller's skin), in units.
    virtual float ContactSkin() const { return 0.0f; }
    /// Every field the four above read: equal fields, equal shape for the same scale.
    virtual ColliderFields Fields() const = 0;
    /// The world orientation of the shape: the transform's rotation, except that mirrored parents
    /// (negative scales) count too, so the shape lies where its object is drawn.
    Quaternion ShapeRotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    PhysicsWorld* world() const { return world_; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    std::unique_ptr<ColliderBody> body_;
    PhysicsWorld* world_ = nullptr;  ///< set while registered
};

}  // namespace engine
