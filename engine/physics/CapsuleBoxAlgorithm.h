#pragma once
// Internal to engine/physics: the narrow phase of a capsule and a box in the step and in contact
// queries, where nearly every pair is a controller against the course's boxes.
#include "engine/physics/BulletConvert.h"

namespace engine {

/// Bullet's convex pair algorithm for a capsule and a box, with the closest points found exactly
/// (CapsuleSweep) where the capsule stands upright and the box has an upright axis, instead of by
/// GJK. The manifold gets the same point GJK would give it, under the same distance rule, and is
/// refreshed the same way; other poses, and cores inside each other, go to Bullet's own algorithm.
class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc* general);
    ~CapsuleBoxAlgorithm() override;
    CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
    CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Makes the algorithm for capsule-box and box-capsule pairs; `general` is the configuration's
    /// own function for the pair, used where the exact test does not answer.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    btCollisionAlgorithmCreateFunc* general_ = nullptr;
    btCollisionAlgorithm* fallback_ = nullptr;  ///< made on the first pose the exact test leaves
};

}  // namespace engine
