// The step's narrow phase with runs left out while a pair stands still, against running it every
// step: the same manifold, bit for bit, after every step of a pair that now waits, now moves.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/SteadyPairAlgorithm.h"
#include "tests/physics/BulletPoses.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kTag = 7;
const int kShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};

/// A collision world of two objects with the game's capsule-box algorithm, optionally with every
/// pair type wrapped in the one that skips still pairs.
struct PairWorld {
    explicit PairWorld(bool skipStill) : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        capsuleBox.general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        std::size_t k = 0;
        for (int a : kShapes)
            for (int b : kShapes) {
                const bool capsuleAndBox = (a == CAPSULE_SHAPE_PROXYTYPE && b == BOX_SHAPE_PROXYTYPE) ||
                                           (a == BOX_SHAPE_PROXYTYPE && b == CAPSULE_SHAPE_PROXYTYPE);
                btCollisionAlgorithmCreateFunc* inner = capsuleAndBox ? &capsuleBox : config.getCollisionAlgorithmCreateFunc(a, b);
                steady[k].inner = inner;
                steady[k].objectTag = kTag;
                dispatcher.registerCollisionCreateFunc(a, b, skipStill ? &steady[k] : inner);
                ++k;
            }
        for (auto* o : {&first, &second}) {
            o->setUserIndex(kTag);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        }
    }
    ~PairWorld() {
        if (added)
            for (auto* o : {&first, &second}) world.removeCollisionObject(o);
    }
    void Place(btCollisionShape* a, const btTransform& pa, btCollisionShape* b, const btTransform& pb) {
        first.setCollisionShape(a);
        second.setCollisionShape(b);
        first.setWorldTransform(pa);
        second.setWorldTransform(pb);
        if (!added) {
            world.addCollisionObject(&first);
            world.addCollisionObject(&second);
            added = true;
        }
        // Kinematic objects keep their bounds until told: move them as the game's colliders do.
        world.updateSingleAabb(&first);
        world.updateSingleAabb(&second);
    }
    const btPersistentManifold* Step() {
        world.performDiscreteCollisionDetection();
        return dispatcher.getNumManifolds() > 0 ? dispatcher.getManifoldByIndexInternal(0) : nullptr;
    }
    btDefaultCollisionConfiguration config;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox;
    SteadyPairAlgorithm::CreateFunc steady[9];
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btCollisionObject first, second;
    bool added = false;
};


struct StillCase {
    const char* name;
    std::function<std::unique_ptr<btCollisionShape>()> makeFirst;
    btTransform first;
    btVector3 nudge;  ///< how far a move takes either object (small: the pair keeps touching)
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class StillPairTable : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillPairTable, KeepsTheManifoldEveryStepWouldGive) {
    const StillCase& c = GetParam();
    std::unique_ptr<btCollisionShape> shape = c.makeFirst();
    btBoxShape floor(btVector3(2, 0.5f, 2));
    const btTransform floorAt = At({0, 0, 0});
    // Per step: whether the first object, the second, or neither moves since the step before.
    const std::vector<int> moves{0, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0, 0};
    PairWorld every(false), skipping(true);
    btTransform a = c.first, b = floorAt;
    for (std::size_t step = 0; step < moves.size(); ++step) {
        if (moves[step] == 1) a.getOrigin() += c.nudge;
        if (moves[step] == 2) b.getOrigin() -= c.nudge;
        every.Place(shape.get(), a, &floor, b);
        skipping.Place(shape.get(), a, &floor, b);
        const btPersistentManifold* want = every.Step();
        const btPersistentManifold* got = skipping.Step();
        ASSERT_EQ(want != nullptr, got != nullptr) << c.name << " step " << step;
        if (!want) continue;
        ASSERT_GT(want->getNumContacts(), 0) << c.name << " step " << step;
        ASSERT_EQ(got->getNumContacts(), want->getNumContacts()) << c.name << " step " << step;
        for (int i = 0; i < want->getNumContacts(); ++i) {
            const btManifoldPoint& w = want->getContactPoint(i);
            const btManifoldPoint& g = got->getContactPoint(i);
            EXPECT_EQ(g.getDistance(), w.getDistance()) << c.name << " step " << step;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(g.m_normalWorldOnB[axis], w.m_normalWorldOnB[axis]) << c.name << " step " << step;
                EXPECT_EQ(g.getPositionWorldOnA()[axis], w.getPositionWorldOnA()[axis]) << c.name << " step " << step;
                EXPECT_EQ(g.getPositionWorldOnB()[axis], w.getPositionWorldOnB()[axis]) << c.name << " step " << step;
            }
            // Left out while still: its points stop ageing, which is how the skip shows.
            if (moves[step] == 0 && step > 0) EXPECT_LT(g.getLifeTime(), w.getLifeTime()) << c.name << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, StillPairTable,
    ::testing::Values(
        // The floor's top is at 0.5.
        StillCase{"a capsule standing", [] { return std::make_unique<btCapsuleShape>(0.5f, 1.0f); }, At({0.3f, 1.49f, 0.2f}), {0.05f, 0, 0.02f}},
        StillCase{"a capsule leaning", [] { return std::make_unique<btCapsuleShape>(0.5f, 1.0f); }, At({0, 1.3f, 0}, About(kZ, 30)), {0.03f, 0, 0.05f}},
        StillCase{"a lying capsule", [] { return std::make_unique<btCapsuleShapeZ>(0.4f, 1.0f); }, At({0, 0.89f, 0}), {0.05f, 0, 0}},
        StillCase{"a box on the floor", [] { return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)); }, At({0.2f, 0.99f, 0}, About(kY, 20)), {0.04f, 0, 0.01f}},
        StillCase{"a sphere resting", [] { return std::make_unique<btSphereShape>(0.5f); }, At({-0.5f, 0.995f, 0.3f}), {0, 0, 0.05f}}),
    [](const auto& info) { return physics_test::CaseName(info.param.name); });

}  // namespace
