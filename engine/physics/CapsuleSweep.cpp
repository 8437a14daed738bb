#include "engine/physics/CapsuleSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr btScalar kUpright = 1e-6f;      // an axis this close to vertical counts as vertical
constexpr btScalar kCoreOverlap = 1e-4f;  // cores nearer than this are left to Bullet's solver (units)
constexpr int kMaxSteps = 64;             // advancement steps before a sweep gives up, as Bullet's

// The shape's core grown by the capsule's core segment: a box in the shape's frame, rounded by
// both radii. `own` and `margin` are the shape's alone, for points on its surface.
struct Rounded {
    btMatrix3x3 basis;  // the shape's axes in world space (columns)
    btVector3 origin;
    btVector3 extents;  // half extents
    btScalar rounding = 0;
    btVector3 own;
    btScalar margin = 0;
};

bool Vertical(const btVector3& axis) { return std::fabs(axis.x()) <= kUpright && std::fabs(axis.z()) <= kUpright; }

bool Describe(const UprightCapsule& c, const btConvexShape& shape, const btTransform& pose, Rounded& r) {
    r.basis = pose.getBasis();
    r.origin = pose.getOrigin();
    int up = -1;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            r.own = box.getHalfExtentsWithoutMargin();
            r.margin = box.getMargin();
            for (int k = 0; k < 3 && up < 0; ++k)
                if (Vertical(r.basis.getColumn(k))) up = k;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            r.own.setZero();
            r.margin = static_cast<const btSphereShape&>(shape).getRadius();
            up = 1;
            r.basis.setIdentity();  // a sphere has no sides: its own turn cannot matter
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            if (!Vertical(r.basis.getColumn(axis))) break;
            r.own.setZero();
            r.own[axis] = capsule.getHalfHeight();
            r.margin = capsule.getRadius();
            up = axis;
            break;
        }
        default:
            break;
    }
    if (up < 0) return false;
    r.extents = r.own;
    r.extents[up] += c.halfSegment;
    r.rounding = c.radius + r.margin;
    return true;
}

btVector3 Clamp(const btVector3& p, const btVector3& e) {
    return {std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z())};
}

// The gap between a point and the rounded box (the capsule's centre against the grown core), the
// normal out of it and the closest point of the core; false when the point is inside the core.
bool Closest(const Rounded& r, const btVector3& p, btScalar& gap, btVector3& normal, btVector3& closest) {
    closest = Clamp(p, r.extents);
    const btVector3 off = p - closest;
    const btScalar len = off.length();
    if (len <= kCoreOverlap) return false;
    gap = len - r.rounding;
    normal = off / len;
    return true;
}

void Fill(const Rounded& r, btScalar fraction, const btVector3& closest, const btVector3& normal, CapsuleContact& out) {
    out.fraction = fraction;
    out.normal = r.basis * normal;
    out.point = r.origin + r.basis * (Clamp(closest, r.own) + normal * r.margin);
}

}  // namespace

CapsuleAnswer CapsuleSweep::Sweep(const UprightCapsule& capsule, const btVector3& motion, const btConvexShape& shape,
                                  const btTransform& pose, CapsuleContact& out) {
    Rounded r;
    if (!Describe(capsule, shape, pose, r)) return CapsuleAnswer::Unsure;
    // In the shape's frame, the centre moves along p0 + t d (t in [0, 1]) against the rounded box.
    // The steps are those of Bullet's conservative advancement, each gap measured exactly instead
    // of by GJK, so that sweeps end where Bullet's end and miss where Bullet's miss: at each step
    // advance by the gap over the closing speed, stop within the tolerance, give up when the
    // motion runs along or away from the surface, passes the end or stalls.
    const btVector3 p0 = (capsule.centre - r.origin) * r.basis;
    const btVector3 d = motion * r.basis;
    btScalar gap = 0;
    btVector3 n, closest;
    if (!Closest(r, p0, gap, n, closest)) return CapsuleAnswer::Unsure;
    // Touching already: a hit at once only when moving into it.
    if (gap <= kTouching && -d.dot(n) <= SIMD_EPSILON) return CapsuleAnswer::Miss;
    btScalar t = 0;
    for (int step = 0; gap > kTouching; ++step) {
        const btScalar closing = -d.dot(n);
        if (closing <= SIMD_EPSILON || step > kMaxSteps) return CapsuleAnswer::Miss;
        const btScalar next = t + gap / closing;
        if (next > 1 || next <= t) return CapsuleAnswer::Miss;
        t = next;
        if (!Closest(r, p0 + d * t, gap, n, closest)) return CapsuleAnswer::Unsure;
    }
    if (!(t < 1)) return CapsuleAnswer::Miss;
    Fill(r, t, closest, n, out);
    return CapsuleAnswer::Hit;
}

CapsuleAnswer CapsuleSweep::Gap(const UprightCapsule& capsule, const btConvexShape& shape, const btTransform& pose,
                                CapsuleGap& out) {
    Rounded r;
    if (!Describe(capsule, shape, pose, r)) return CapsuleAnswer::Unsure;
    const btVector3 p = (capsule.centre - r.origin) * r.basis;
    btVector3 n, closest;
    if (!Closest(r, p, out.gap, n, closest)) return CapsuleAnswer::Unsure;
    // The grown core's closest point is the shape's core point plus an offset along the capsule's
    // segment; the capsule's core point is its centre less that offset.
    const btVector3 core = Clamp(closest, r.own);
    out.normal = r.basis * n;
    out.onShape = r.origin + r.basis * (core + n * r.margin);
    out.onCapsule = r.origin + r.basis * (p - (closest - core) - n * capsule.radius);
    return CapsuleAnswer::Hit;
}

}  // namespace engine
