/*
 * Skips a collider pair's narrow phase while nothing about the pair has changed. CreateFunc builds
 * the inner algorithm and wraps it only for qualifying pairs; processCollision then compares poses
 * and shapes with those of the last run before passing the call on. The wrapper owns the inner
 * algorithm and destroys it with itself.
 */
#include "engine/physics/SteadyPairAlgorithm.h"

#include <cstring>
#include <new>

namespace engine {

// Bits copies each scalar into a 32-bit word, so a double-precision Bullet build must not compile.
static_assert(sizeof(btScalar) == sizeof(std::uint32_t));

SteadyPairAlgorithm::SteadyPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner)
    : btCollisionAlgorithm(ci), inner_(inner) {}

SteadyPairAlgorithm::~SteadyPairAlgorithm() {
    // The inner algorithm lives in memory handed out through the dispatcher, so it is destructed
    // by hand and its block given back there; a plain delete would not match.
    inner_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner_);
}

// Packs the basis row by row into slots 0 to 8 and the origin into 9 to 11: row 2, column 1 lands
// in slot 7, origin y in slot 10.
SteadyPairAlgorithm::PoseBits SteadyPairAlgorithm::Bits(const btTransform& t) {
    PoseBits bits;
    for (int row = 0; row < 3; ++row) {
        const btVector3& r = t.getBasis()[row];
        for (int col = 0; col < 3; ++col) std::memcpy(&bits[static_cast<std::size_t>(row * 3 + col)], &r[col], sizeof(float));
    }
    for (int i = 0; i < 3; ++i) std::memcpy(&bits[static_cast<std::size_t>(9 + i)], &t.getOrigin()[i], sizeof(float));
    return bits;
}

void SteadyPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    const PoseBits pose0 = Bits(body0->getWorldTransform());
    const PoseBits pose1 = Bits(body1->getWorldTransform());
    // ran_ guards the first call, when the stored poses are still only zeros. Shapes are compared
    // by address, so swapping one forces a run even at an unchanged pose.
    if (ran_ && pose0 == pose0_ && pose1 == pose1_ && body0->getCollisionShape() == shape0_ &&
        body1->getCollisionShape() == shape1_)
        return;
    inner_->processCollision(body0, body1, info, result);
    pose0_ = pose0;
    pose1_ = pose1;
    shape0_ = body0->getCollisionShape();
    shape1_ = body1->getCollisionShape();
    ran_ = true;
}

btCollisionAlgorithm* SteadyPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
    btCollisionAlgorithm* algorithm = inner->CreateCollisionAlgorithm(ci, body0, body1);
    // A compound's child comes with its body's object: only two colliders own a manifold alone.
    if (body0->getCollisionObject()->getUserIndex() != objectTag || body1->getCollisionObject()->getUserIndex() != objectTag ||
        body0->getCollisionShape() != body0->getCollisionObject()->getCollisionShape() ||
        body1->getCollisionShape() != body1->getCollisionObject()->getCollisionShape())
        return algorithm;
    // Larger than the blocks of the dispatcher's pool: from the heap, which its free takes too.
    void* mem = btAlignedAlloc(sizeof(SteadyPairAlgorithm), 16);
    return new (mem) SteadyPairAlgorithm(ci, algorithm);
}

}  // namespace engine
