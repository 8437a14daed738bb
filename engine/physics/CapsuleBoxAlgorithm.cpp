/*
 * Finds the contact between a capsule and a box for one Bullet pair. An upright capsule is
 * answered directly by CapsuleSweep::Gap; a tilted one, or an answer of Unsure, goes to a general
 * algorithm that is created on first need and kept. Both routes write to the same manifold, so the
 * pair can switch between them from step to step.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <new>

#include "engine/physics/CapsuleSweep.h"

namespace engine {

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// The manifold may be null here, in which case processCollision makes one and owns it. The general
// create function is borrowed and must outlive this object.
CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc* general)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold), general_(general) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (fallback_) {
        // Destroyed by hand and returned to the dispatcher, since its memory is not from plain
        // new. It goes before the manifold it was given to write to.
        fallback_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // A manifold that was passed in is left out, as it belongs to whoever supplied it.
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);

    // The pair may arrive in either order, so the sides are sorted out once and the order is kept
    // for the contact's direction.
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleSide = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxSide = capsuleFirst ? body1 : body0;
    const auto& capsuleShape = static_cast<const btCapsuleShape&>(*capsuleSide->getCollisionShape());
    const auto& box = static_cast<const btConvexShape&>(*boxSide->getCollisionShape());
    const btTransform& capsulePose = capsuleSide->getWorldTransform();
    const btVector3 axis = capsulePose.getBasis().getColumn(capsuleShape.getUpAxis());
    CapsuleGap g;
    CapsuleAnswer answer = CapsuleAnswer::Unsure;
    // The axis has unit length, so x and z near zero leave y near 1 or -1, and an upside-down
    // capsule counts as upright. A tilt of 0.001 radians already takes the general route.
    if (std::fabs(axis.x()) <= 1e-6f && std::fabs(axis.z()) <= 1e-6f) {
        const UprightCapsule capsule{capsulePose.getOrigin(), capsuleShape.getHalfHeight(), capsuleShape.getRadius()};
        answer = CapsuleSweep::Gap(capsule, box, boxSide->getWorldTransform(), g);
    }
    if (answer == CapsuleAnswer::Unsure) {
        if (!fallback_) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            // Handing over this manifold keeps the fallback from making a second one for the pair.
            ci.m_manifold = manifold_;
            fallback_ = general_->CreateCollisionAlgorithm(ci, body0, body1);
        }
        fallback_->processCollision(body0, body1, info, result);
    } else {
        // GJK reports the pair while its gap is inside both margins and the breaking distance; the
        // manifold then keeps what is within the breaking distance.
        const btScalar reach = capsuleShape.getMargin() + box.getMargin() + manifold_->getContactBreakingThreshold() +
                               result->m_closestPointDistanceThreshold;
        // The gap may be positive, so a contact is recorded shortly before touching. With the
        // capsule as second object, the normal is flipped and the point on the capsule is used.
        if (g.gap < reach) {
            // Bullet's normal points from the second object to the first, the point is on the second.
            if (capsuleFirst) result->addContactPoint(g.normal, g.onShape, g.gap);
            else result->addContactPoint(-g.normal, g.onCapsule, g.gap);
        }
    }
    // Drops points that have drifted beyond the breaking distance, including those left from
    // earlier steps when no point was added now.
    if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    // Built in place in the dispatcher's block, which the static_assert above shows to be large
    // enough.
    return new (mem) CapsuleBoxAlgorithm(ci, body0, body1, general);
}

}  // namespace engine
