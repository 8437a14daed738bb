// The step's capsule-box narrow phase against Bullet's own: the same manifold points for the same
// pair, in either order, including the poses it hands back to Bullet's algorithm.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "tests/physics/BulletPoses.h"

using namespace engine;
using namespace physics_test;

namespace {

/// A collision world of one capsule and one box, with Bullet's narrow phase or ours.
struct PairWorld {
    explicit PairWorld(bool ours) : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        if (ours) {
            func.general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
            dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &func);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &func);
        }
    }
    ~PairWorld() {
        for (auto* o : {&first, &second}) world.removeCollisionObject(o);
    }
    /// Steps the pair `frames` times and returns its manifold (none when not touching).
    const btPersistentManifold* Run(btCollisionShape* a, const btTransform& pa, btCollisionShape* b, const btTransform& pb, int frames) {
        first.setCollisionShape(a);
        first.setWorldTransform(pa);
        second.setCollisionShape(b);
        second.setWorldTransform(pb);
        world.addCollisionObject(&first);
        world.addCollisionObject(&second);
        for (int i = 0; i < frames; ++i) world.performDiscreteCollisionDetection();
        return dispatcher.getNumManifolds() > 0 ? dispatcher.getManifoldByIndexInternal(0) : nullptr;
    }
    btDefaultCollisionConfiguration config;
    CapsuleBoxAlgorithm::CreateFunc func;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btCollisionObject first, second;
};

struct PairCase {
    const char* name;
    btTransform capsule, box;
    bool uniquePoint;  ///< the closest points are one pair (not a line along a wall)
    bool touching = true;  ///< within the breaking distance: the manifold has points
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }


class CapsuleBoxTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(CapsuleBoxTable, GivesBulletsManifoldInEitherOrder) {
    const PairCase& c = GetParam();
    btCapsuleShape capsule(0.5f, 1.0f);
    btBoxShape box(btVector3(1, 0.5f, 2));
    for (bool capsuleFirst : {true, false}) {
        PairWorld bullet(false), ours(true);
        auto run = [&](PairWorld& w) {
            return capsuleFirst ? w.Run(&capsule, c.capsule, &box, c.box, 2) : w.Run(&box, c.box, &capsule, c.capsule, 2);
        };
        const btPersistentManifold* want = run(bullet);
        const btPersistentManifold* got = run(ours);
        ASSERT_EQ(want != nullptr, got != nullptr) << c.name;
        EXPECT_EQ(got && got->getNumContacts() > 0, c.touching) << c.name << (capsuleFirst ? "" : " (box first)");
        if (!want) continue;
        ASSERT_EQ(got->getNumContacts(), want->getNumContacts()) << c.name << (capsuleFirst ? "" : " (box first)");
        for (int i = 0; i < want->getNumContacts(); ++i) {
            const btManifoldPoint& w = want->getContactPoint(i);
            const btManifoldPoint& g = got->getContactPoint(i);
            EXPECT_NEAR(g.getDistance(), w.getDistance(), 1e-4f) << c.name;
            EXPECT_NEAR(g.m_normalWorldOnB.dot(w.m_normalWorldOnB), 1.0f, 1e-4f) << c.name;
            if (c.uniquePoint) EXPECT_NEAR((g.getPositionWorldOnB() - w.getPositionWorldOnB()).length(), 0.0f, 1e-3f) << c.name;
        }
    }
}


INSTANTIATE_TEST_SUITE_P(
    Physics, CapsuleBoxTable,
    ::testing::Values(
        // The box's top is at 0.5; the capsule reaches 1 below its centre.
        PairCase{"standing on top", At({0.3f, 1.45f, 0.2f}), At({0, 0, 0}), true},
        PairCase{"sunk a little", At({0.3f, 1.3f, 0.2f}), At({0, 0, 0}), true},
        PairCase{"just apart", At({0.3f, 1.51f, 0.2f}), At({0, 0, 0}), true},
        PairCase{"far apart", At({0, 4, 0}), At({0, 0, 0}), true, false},
        PairCase{"against a top edge", At({1.3f, 1.3f, 0}), At({0, 0, 0}), true},
        PairCase{"against a turned box's side", At({1.4f, 0.5f, 0.2f}, About(kY, 70)), At({0, 0, 0}, About(kY, 30)), false},
        PairCase{"on a box laid on its side", At({0.2f, 2.45f, 0}), At({0, 0, 0}, About(kX, 90)), true},
        // Handed to Bullet's algorithm: a lying capsule, a pitched box, cores inside each other.
        PairCase{"a lying capsule", At({0, 0.9f, 0}, About(kZ, 90)), At({0, 0, 0}), false},
        PairCase{"a pitched box", At({0, 1.4f, 0}), At({0, 0, 0}, About(kX, 15)), true},
        PairCase{"cores inside each other", At({0, 0.2f, 0}), At({0, 0, 0}), false}),
    [](const auto& info) { return physics_test::CaseName(info.param.name); });

}  // namespace
