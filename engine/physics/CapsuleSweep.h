#pragma once
// Internal to engine/physics: exact sweeps and gaps of a controller's upright capsule against the
// shapes most of a course is made of, instead of Bullet's conservative advancement over GJK.
#include "engine/physics/BulletConvert.h"

namespace engine {

/// An upright capsule: a vertical core segment rounded by a radius (world units).
struct UprightCapsule {
    btVector3 centre{0, 0, 0};
    btScalar halfSegment = 0;  ///< half the core segment's length (the cylinder part), units
    btScalar radius = 0;       ///< units
};

/// Where a sweep first meets a shape: the fraction of the motion, the shape's surface normal
/// there (pointing back at the capsule) and the point on the shape's surface.
struct CapsuleContact {
    btScalar fraction = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

/// How a capsule at rest and a shape lie: the gap between their surfaces (negative when they
/// overlap), the normal out of the shape towards the capsule, and the closest point on each surface.
struct CapsuleGap {
    btScalar gap = 0;
    btVector3 normal{0, 1, 0};
    btVector3 onShape{0, 0, 0};
    btVector3 onCapsule{0, 0, 0};
};

/// Unsure: a shape or pose these tests do not solve, or cores that overlap (a case for a
/// penetration solver); the caller asks Bullet then.
enum class CapsuleAnswer { Miss, Hit, Unsure };

/// Boxes with an upright axis (turned about y only, or laid on a side), and spheres and capsules
/// standing upright, each a box core (possibly flat) rounded by a margin: with the capsule's core
/// segment added in, a sweep is a ray against a rounded box. Bullet's sweep is followed where it
/// decides: a shape within its tolerance at the start is hit at once when the motion goes into it,
/// never when the motion runs along it or leaves it.
class CapsuleSweep {
public:
    /// The first contact of `capsule` moving by `motion` with `shape` at `pose`.
    static CapsuleAnswer Sweep(const UprightCapsule& capsule, const btVector3& motion, const btConvexShape& shape,
                               const btTransform& pose, CapsuleContact& out);
    /// How `capsule` at rest and `shape` at `pose` lie (see CapsuleGap).
    static CapsuleAnswer Gap(const UprightCapsule& capsule, const btConvexShape& shape, const btTransform& pose,
                             CapsuleGap& out);

    /// Shapes closer than this at a sweep's start count as touching (Bullet's sweep tolerance), units.
    static constexpr btScalar kTouching = 0.001f;
};

}  // namespace engine
