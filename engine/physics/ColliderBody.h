#pragma once
// The Bullet side of one collider: its collision object and shape, and what the last sync saw.
// Internal to engine/physics.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Tags in btCollisionObject::getUserIndex telling what getUserPointer points at.
constexpr int kColliderObjectTag = 1;
constexpr int kBodyObjectTag = 2;

/// How a collider moves, which decides the contact pairs it can be part of.
enum class BodyKind {
    Static,     ///< no body: never paired with another static collider
    Kinematic,  ///< moved by its transform (character controllers, kinematic bodies)
    Dynamic,    ///< part of a simulated Rigidbody: follows the body
};

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape desc;
    const Transform* transform = nullptr;  ///< the collider's own, cached for the per-move pose check
    std::uint64_t poseVersion = std::numeric_limits<std::uint64_t>::max();
    Vector3 absScale{1, 1, 1};
    Vector3 center{0, 0, 0};
    bool trigger = false;
    bool inWorld = false;               ///< in the Bullet world right now
    BodyKind kind = BodyKind::Static;
    const void* bodyKey = nullptr;      ///< colliders with the same key move together and never pair
    Rigidbody* rigidbody = nullptr;     ///< the carrying body, when there is one
    float contactSkin = 0;              ///< extra contact reach (a controller's skin width)
    bool queued = false;                ///< on the world's list of moved colliders
    ColliderFields fields;              ///< the collider's fields at the last full sync
    bool fieldsKnown = false;           ///< `fields` holds them (not before the first sync)
    int listedLayer = -1;               ///< the world's layer list it is on (-1: none)
};

/// The Bullet side of one Rigidbody: the simulated body over a compound of its colliders.
struct RigidbodyBody {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;             ///< none while kinematic or waiting for a rebuild
    std::vector<const void*> childShapes;          ///< the collider shapes the compound was built from
    std::uint64_t writtenVersion = 0;              ///< transform pose version after the last write-back
    bool kinematic = false;                        ///< as last resolved
    float builtMass = 0, builtDrag = 0, builtAngularDrag = 0;
    bool builtGravity = true, builtFreeze = false;
    std::vector<const Collider*> members;          ///< colliders carried by the body, registration order
    std::uint64_t membersFor = std::numeric_limits<std::uint64_t>::max();  ///< the carrier version they are of
    /// Something the built compound depends on may have changed since it was last checked (the
    /// body or one of its colliders moved, a collider changed); with `checkedFor`, the carrier
    /// version of that check, this spares the check on every query.
    bool mayNotFit = true;
    std::uint64_t checkedFor = std::numeric_limits<std::uint64_t>::max();
};

/// The Bullet box for world-unit half extents (what MakeBulletShape makes for a box), by value
/// for the queries' probes.
btBoxShape MakeBulletBox(const Vector3& halfExtents);
/// Makes the Bullet shape for a world-unit shape description.
std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& d);

}  // namespace engine
