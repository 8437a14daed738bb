#pragma once
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

/// Which sides of a CharacterController touched something during its last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags f, CollisionFlags bit) { return (static_cast<int>(f) & static_cast<int>(bit)) != 0; }

/// A kinematic upright capsule moved only by Move: it collides and slides along what it meets
/// (convex sweeps against every non-trigger collider, so it cannot tunnel at any speed), stands on
/// ground no steeper than slopeLimit, climbs steps up to stepOffset while grounded, and keeps
/// skinWidth away from what it touches. Triggers never block it, but it reports trigger contacts
/// like any kinematic collider (reaching skinWidth beyond its capsule). Colliders on its own
/// object and below it, and pairs ignored with Physics::IgnoreCollision, never block it.
///
/// The capsule's radius scales with the larger of the x and z world scales, its height with y.
class CharacterController : public Collider {
public:
    float height = 2.0f;        ///< units, caps included
    float radius = 0.5f;        ///< units
    Vector3 center{0, 0, 0};    ///< local units
    float skinWidth = 0.08f;    ///< gap kept to what it touches (units)
    float stepOffset = 0.3f;    ///< highest step it climbs while grounded (units)
    float slopeLimit = 45.0f;   ///< steepest walkable ground (degrees)
    float minMoveDistance = 0.0f;  ///< moves shorter than this do nothing (units)

    /// Moves by `motion` (units, this frame), sliding along what blocks it. OnControllerColliderHit
    /// runs on this object's components for each collider hit, after the move has finished.
    CollisionFlags Move(const Vector3& motion);
    /// Moves at `speed` (units per second; y ignored) plus gravity accumulated while airborne,
    /// over this frame's time. Returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    Vector3 velocity() const { return velocity_; }  ///< the last move's displacement / frame time
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }

    Vector3 ShapeCenter() const override { return center; }
    ColliderShape ShapeFor(const Vector3& absScale) const override;
    bool IsTriggerShape() const override { return false; }
    bool KeepsUpright() const override { return true; }
    float ContactSkin() const override { return skinWidth; }
    ColliderFields Fields() const override { return {center, Vector3(0), radius, height, skinWidth, 0, false}; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PendingHit {
        Ref<Collider> collider;
        ControllerColliderHit hit;
    };
    enum class Pass { Up, Side, Down };
    void SweepVertical(Vector3& pos, float distance, std::vector<PendingHit>& hits);
    void SlideMove(Vector3& pos, Vector3 motion, Pass pass, std::vector<PendingHit>& hits, float climbableTop,
                   float walkable);
    void Depenetrate(Vector3& pos);
    void DispatchHits(const std::vector<PendingHit>& hits);
    float WalkableNormalY() const;

    /// A move that left the controller standing where it was: the same move from the same spot
    /// among the same neighbours ends the same way, so it is replayed instead of swept again.
    struct Standing {
        bool valid = false;
        Vector3 motion{0, 0, 0};
        Vector3 start{0, 0, 0};
        std::uint64_t poseVersion = 0;
        ColliderShape shape;
        std::array<float, 8> fields{};  ///< height, radius, skin, step, slope, centre: what the move reads
        std::vector<PhysicsWorld::Neighbour> neighbours;
        std::vector<PendingHit> hits;
        CollisionFlags flags = CollisionFlags::None;
    };
    std::array<float, 8> SweepFields() const {
        return {height, radius, skinWidth, stepOffset, slopeLimit, center.x, center.y, center.z};
    }
    bool ReplayStanding(PhysicsWorld& w, const Vector3& motion, const Vector3& start);
    Standing standing_;
    std::vector<PhysicsWorld::Neighbour> scratch_;
    std::vector<PendingHit> hits_;          ///< the last move's hits, kept for their capacity
    std::vector<Component*> receivers_;     ///< DispatchHits' scratch

    Vector3 velocity_{0, 0, 0};
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    float fallSpeed_ = 0;  ///< SimpleMove's accumulated downward speed (units per second)
    bool warnedInactive_ = false;
};

}  // namespace engine
