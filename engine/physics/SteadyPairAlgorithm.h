#pragma once
// Internal to engine/physics: the step's narrow phase of a collider pair, left out while neither
// collider moves (racers waiting, parked vehicles, a part lying in a trigger).
#include <array>
#include <cstdint>

#include "engine/physics/BulletConvert.h"

namespace engine {

/// Wraps the algorithm Bullet would run for a pair of two colliders. Run again on the same poses
/// with the manifold it left, a pair's algorithm leaves that manifold as it was (only the points'
/// ages grow), so while both poses stay bit for bit the same the run is skipped. Only for pairs
/// that own their manifold alone and whose points nothing else changes: colliders, which never
/// simulate, not a body's compound children (they share one manifold with their siblings).
class SteadyPairAlgorithm : public btCollisionAlgorithm {
public:
    SteadyPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner);
    ~SteadyPairAlgorithm() override;
    SteadyPairAlgorithm(const SteadyPairAlgorithm&) = delete;
    SteadyPairAlgorithm& operator=(const SteadyPairAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return inner_->calculateTimeOfImpact(body0, body1, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { inner_->getAllContactManifolds(manifolds); }

    /// Makes the wrapper over `inner`'s algorithm when both objects carry `objectTag` (the
    /// colliders' tag); any other pair gets `inner`'s algorithm as it is.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* inner = nullptr;
        int objectTag = 0;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    /// A pose as bits: equal bits, equal answers (a -0 against a 0 counts as a move).
    using PoseBits = std::array<std::uint32_t, 12>;
    static PoseBits Bits(const btTransform& t);

    btCollisionAlgorithm* inner_;
    PoseBits pose0_{}, pose1_{};
    const btCollisionShape* shape0_ = nullptr;
    const btCollisionShape* shape1_ = nullptr;
    bool ran_ = false;  ///< the poses above are the last run's
};

}  // namespace engine
