#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Collider;
class PhysicsWorld;
struct RigidbodyBody;

/// How AddForce applies its vector.
enum class ForceMode {
    Force,           ///< newtons, over this physics step
    Acceleration,    ///< units per second squared, over this physics step, whatever the mass
    Impulse,         ///< newton-seconds, at once
    VelocityChange,  ///< units per second, at once, whatever the mass
};

/// A physics body carrying the colliders on its object and below it (down to the next body).
/// Dynamic bodies are simulated, one Bullet step per logic frame, and write their pose back to
/// the transform after the step; moving the transform by hand teleports them. Kinematic bodies
/// follow their transform and push dynamic bodies without being pushed; contacts of either count
/// with every other collider.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    bool WantsFrameHooks() const override { return false; }

    float mass = 1.0f;          ///< kg; more than 0
    bool isKinematic = false;   ///< moved by its transform only
    bool useGravity = true;     ///< falls with the physics world's gravity
    float drag = 0.0f;          ///< fraction of linear velocity lost per second, 0..1
    float angularDrag = 0.05f;  ///< fraction of angular velocity lost per second, 0..1
    bool freezeRotation = false;  ///< contacts never turn it

    Vector3 velocity() const;  ///< units per second
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  ///< radians per second about each world axis
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Colliders that move with this body right now.
    std::vector<Collider*> attachedColliders() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<RigidbodyBody> body_;
    PhysicsWorld* world_ = nullptr;
    Vector3 velocity_{0, 0, 0};         ///< kept while no Bullet body exists (kinematic, not yet enabled)
    Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
