// The controller's exact sweeps and gaps against Bullet's own convex sweep and contact test on the
// same shapes: where both answer they must agree, and what the exact tests leave to Bullet must
// be the cases they cannot solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/physics/CapsuleSweep.h"
#include "tests/physics/BulletPoses.h"

using namespace engine;
using namespace physics_test;

namespace {

// A shape to sweep against and its world pose. It owns the shape, so it must outlive the collision
// objects that point at it.
struct Target {
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
};

// `half` holds half extents: {10, 0.5, 10} centred at y = -0.5 is a floor with its top at 0.
Target Box(const btVector3& half, const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
    auto box = std::make_unique<btBoxShape>(half);
    // The same margin for every box, whatever its size. Bullet takes it out of the box's inner
    // dimensions, so the outer faces stay at `half`.
    box->setMargin(0.04f);
    return {std::move(box), btTransform(turn, at)};
}
// `cylinder` is the distance between the cap centres, not the full height: radius 0.5 with
// cylinder 1 stands 2 tall. The axis is y until `turn` is applied.
Target Capsule(float radius, float cylinder, const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return {std::make_unique<btCapsuleShape>(radius, cylinder), btTransform(turn, at)};
}
Target Sphere(float radius, const btVector3& at) {
    return {std::make_unique<btSphereShape>(radius), btTransform(btQuaternion::getIdentity(), at)};
}

// A racer's capsule: radius 0.5, height 2.
constexpr float kRadius = 0.5f, kHalfSegment = 0.5f;

// One row of the sweep table. The target is a factory because a Target holds a unique_ptr and
// can't be copied, while gtest copies its parameters. `from` is the capsule's centre and `motion`
// the whole displacement, not a direction.
struct SweepCase {
    const char* name;
    std::function<Target()> target;
    btVector3 from, motion;
    CapsuleAnswer expected;
};

// gtest finds this by argument lookup and shows the case's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class CapsuleSweepTable : public ::testing::TestWithParam<SweepCase> {};

// Checks the kind of answer first, then repeats the same sweep with Bullet and compares distance,
// normal and contact point. A Miss has to be a miss for Bullet too.
TEST_P(CapsuleSweepTable, AgreesWithBulletsSweep) {
    const SweepCase& c = GetParam();
    const Target t = c.target();
    const UprightCapsule capsule{c.from, kHalfSegment, kRadius};
    CapsuleContact ours;
    ASSERT_EQ(CapsuleSweep::Sweep(capsule, c.motion, *t.shape, t.pose, ours), c.expected) << c.name;
    // An Unsure answer carries no contact to compare; the row only pins down that the exact test
    // declines the pair.
    if (c.expected == CapsuleAnswer::Unsure) return;

    // Bullet wants the full cylinder length, UprightCapsule half of it: 2 * 0.5 = 1.
    btCapsuleShape cast(kRadius, 2 * kHalfSegment);
    btCollisionObject object;
    object.setCollisionShape(t.shape.get());
    object.setWorldTransform(t.pose);
    btCollisionWorld::ClosestConvexResultCallback bullet(c.from, c.from + c.motion);
    const btTransform start(btQuaternion::getIdentity(), c.from), end(btQuaternion::getIdentity(), c.from + c.motion);
    // Sweeps against this one object directly, so no collision world is needed. The last argument
    // allows no penetration.
    btCollisionWorld::objectQuerySingle(&cast, start, end, &object, t.shape.get(), t.pose, bullet, 0);
    ASSERT_EQ(bullet.hasHit(), c.expected == CapsuleAnswer::Hit) << c.name;
    if (!bullet.hasHit()) return;
    const float length = c.motion.length();
    // Fractions are scaled to distances so that the tolerance means the same for short and long
    // motions. In "onto a floor" the feet start 0.5 up and the motion is 1 long, so the fraction
    // is about 0.5.
    EXPECT_NEAR(ours.fraction * length, bullet.m_closestHitFraction * length, 1e-4f) << c.name;
    EXPECT_NEAR(ours.normal.dot(bullet.m_hitNormalWorld.normalized()), 1.0f, 1e-4f) << c.name;
    // The point is on the target's surface, where the capsule touches it.
    const btVector3 centre = c.from + c.motion * ours.fraction;
    // The nearest point of the capsule's inner segment, found by clamping the contact's height to
    // it. In "onto a floor" the centre stops at y = 1, the segment spans 0.5 to 1.5 and the
    // contact at y = 0 clamps to 0.5, one radius away.
    const btVector3 core(centre.x(), std::clamp(ours.point.y(), centre.y() - kHalfSegment, centre.y() + kHalfSegment), centre.z());
    EXPECT_NEAR((ours.point - core).length(), kRadius, 2e-3f) << c.name;
}


// The misses are near ones: "short of a floor" ends 0.1 above it, and "beside a sphere" passes at
// 1.5 where the radii add up to 1.2. The Unsure rows fail if the exact sweep starts answering
// those pairs, so extending it means changing them here.
INSTANTIATE_TEST_SUITE_P(
    Physics, CapsuleSweepTable,
    ::testing::Values(
        // Falling onto a floor whose top is at 0: the feet (1 below the centre) meet it.
        SweepCase{"onto a floor", [] { return Box({10, 0.5f, 10}, {0, -0.5f, 0}); }, {0, 1.5f, 0}, {0, -1, 0}, CapsuleAnswer::Hit},
        SweepCase{"short of a floor", [] { return Box({10, 0.5f, 10}, {0, -0.5f, 0}); }, {0, 1.5f, 0}, {0, -0.4f, 0}, CapsuleAnswer::Miss},
        SweepCase{"into a wall at a slant", [] { return Box({0.5f, 2, 5}, {2, 1, 0}); }, {0, 1, 0}, {2, 0, 1}, CapsuleAnswer::Hit},
        SweepCase{"onto a wall's rounded edge", [] { return Box({0.5f, 2, 1}, {2, 1, 2}); }, {0, 1, 0}, {2, 0, 1.1f}, CapsuleAnswer::Hit},
        SweepCase{"onto a low box's top edge", [] { return Box({1, 0.15f, 1}, {1.6f, 0.15f, 0}); }, {0, 1.4f, 0}, {2, -0.6f, 0}, CapsuleAnswer::Hit},
        SweepCase{"into a box turned about y", [] { return Box({1, 1, 1}, {3, 1, 0.5f}, About(kY, 30)); }, {0, 1, 0}, {3, 0, 0}, CapsuleAnswer::Hit},
        SweepCase{"onto a box laid on its side", [] { return Box({1, 2, 0.3f}, {0, 0.3f, 0}, About(kX, 90)); }, {0.2f, 2, 0}, {0, -2, 0}, CapsuleAnswer::Hit},
        SweepCase{"past a wall", [] { return Box({0.5f, 2, 5}, {2, 1, 0}); }, {0, 1, 0}, {0, 0, 3}, CapsuleAnswer::Miss},
        SweepCase{"away from a wall", [] { return Box({0.5f, 2, 5}, {2, 1, 0}); }, {0, 1, 0}, {-1, 0, 0.2f}, CapsuleAnswer::Miss},
        SweepCase{"into an upright capsule", [] { return Capsule(0.5f, 1, {2, 1.3f, 0.4f}); }, {0, 1, 0}, {2, 0, 0}, CapsuleAnswer::Hit},
        SweepCase{"onto an upright capsule's cap", [] { return Capsule(0.5f, 1, {0.3f, 0, 0}); }, {0, 3, 0}, {0, -2, 0}, CapsuleAnswer::Hit},
        SweepCase{"onto a sphere", [] { return Sphere(0.7f, {0.4f, 0, 0.2f}); }, {0, 3, 0}, {0, -2, 0}, CapsuleAnswer::Hit},
        SweepCase{"beside a sphere", [] { return Sphere(0.7f, {1.5f, 0, 0}); }, {0, 3, 0}, {0, -3, 0}, CapsuleAnswer::Miss},
        // A touching shape stops a motion into it at once.
        SweepCase{"touching a wall, into it", [] { return Box({0.5f, 2, 5}, {1.0005f, 1, 0}); }, {0, 1, 0}, {1, 0, 0}, CapsuleAnswer::Hit},
        // Shapes the exact tests leave to Bullet: pitched boxes, lying capsules, cores inside each other.
        SweepCase{"a pitched ramp", [] { return Box({5, 0.5f, 10}, {0, -0.5f, 5}, About(kX, -20)); }, {0, 2, 0}, {0, -1, 1}, CapsuleAnswer::Unsure},
        SweepCase{"a lying capsule", [] { return Capsule(0.3f, 2, {1, 0, 0}, About(btVector3(0, 0, 1), 90)); }, {0, 2, 0}, {0, -2, 0}, CapsuleAnswer::Unsure},
        SweepCase{"cores overlapping", [] { return Box({1, 1, 1}, {0, 0, 0}); }, {0, 0.5f, 0}, {1, 0, 0}, CapsuleAnswer::Unsure}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores here, and names must be unique in the
        // suite. "touching a wall, into it" becomes "touching_a_wall__into_it", so two cases
        // mustn't differ in punctuation alone.
        std::string n = info.param.name;
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Moving along a face it touches, the capsule slides: the exact normal has no part against the
// motion, where GJK's may have a little of it either way and stop the capsule dead.
TEST(CapsuleSweep, RunningAlongATouchedFaceIsNoHit) {
    // The wall's near face is at x = 0.5005 and the capsule's side at 0.5, a gap of 0.0005, while
    // the motion runs purely along z.
    const Target wall = Box({0.5f, 2, 5}, {1.0f + 0.0005f, 1, 0});
    const Target floor = Box({10, 0.5f, 10}, {0, -0.5f, 0});
    CapsuleContact contact;
    EXPECT_EQ(CapsuleSweep::Sweep({{0, 1, 0}, kHalfSegment, kRadius}, {0, 0, 0.05f}, *wall.shape, wall.pose, contact),
              CapsuleAnswer::Miss);
    // The same gap under the feet: the centre is at 1.0005 and the capsule reaches 1 below it. The
    // motion has no downward part.
    EXPECT_EQ(CapsuleSweep::Sweep({{0, 1.0005f, 0}, kHalfSegment, kRadius}, {0.05f, 0, 0.03f}, *floor.shape, floor.pose, contact),
              CapsuleAnswer::Miss);
}

// A resting capsule centred at `at`, beside a target built on demand as in SweepCase. There is no
// expected answer because each row must be solved.
struct GapCase {
    const char* name;
    std::function<Target()> target;
    btVector3 at;
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class CapsuleGapTable : public ::testing::TestWithParam<GapCase> {};

// The penetration test takes the deepest point Bullet's contact test finds for the pair.
TEST_P(CapsuleGapTable, AgreesWithBulletsContactTest) {
    const GapCase& c = GetParam();
    const Target t = c.target();
    CapsuleGap ours;
    // Hit here means that the gap was solved, not that the shapes touch: "just above a floor"
    // expects it as well.
    ASSERT_EQ(CapsuleSweep::Gap({c.at, kHalfSegment, kRadius}, *t.shape, t.pose, ours), CapsuleAnswer::Hit) << c.name;

    // The world only lends its dispatcher to contactPairTest; neither object is added to it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCapsuleShape capsuleShape(kRadius, 2 * kHalfSegment);
    btCollisionObject capsule, other;
    capsule.setCollisionShape(&capsuleShape);
    capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), c.at));
    other.setCollisionShape(t.shape.get());
    other.setWorldTransform(t.pose);
    // Keeps the contact with the smallest signed distance, which is the deepest one when the
    // shapes overlap, as penetration is negative.
    struct Deepest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* me = nullptr;
        btScalar distance = 1e9f;
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper*, int,
                                 int) override {
            if (p.getDistance() < distance) {
                distance = p.getDistance();
                // Bullet's normal points from B towards A, and either object may come as A.
                // Flipping it when the capsule is B makes it always point from the shape to the
                // capsule, as CapsuleGap's does.
                normal = a->getCollisionObject() == me ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            }
            return 0;
        }
    } deepest;
    // Must be set before the test runs, since the callback compares against it to orient the
    // normal.
    deepest.me = &capsule;
    world.contactPairTest(&capsule, &other, deepest);
    // Still at the starting 1e9 if Bullet reported no contact, which would make the comparisons
    // below meaningless.
    ASSERT_LT(deepest.distance, 1e8f) << c.name;
    EXPECT_NEAR(ours.gap, deepest.distance, 1e-4f) << c.name;
    EXPECT_NEAR(ours.normal.dot(deepest.normal.normalized()), 1.0f, 1e-4f) << c.name;
    // The two points lie the gap apart along the normal.
    EXPECT_NEAR((ours.onCapsule - ours.onShape).dot(ours.normal), ours.gap, 1e-4f) << c.name;
    // The dot product above fixes the length along the normal; the cross product rules out a
    // sideways offset. For "sunk into a floor" the points are at y = -0.1 and 0, so the gap is
    // -0.1.
    EXPECT_NEAR((ours.onCapsule - ours.onShape).cross(ours.normal).length(), 0.0f, 1e-4f) << c.name;
}

// Both signs of gap are covered: the floor rows give -0.1 and 0.01. The capsule and the sphere
// each overlap by about 0.078, their cores being about 0.922 apart against radii that add up to 1.
INSTANTIATE_TEST_SUITE_P(
    Physics, CapsuleGapTable,
    ::testing::Values(GapCase{"sunk into a floor", [] { return Box({10, 0.5f, 10}, {0, -0.5f, 0}); }, {0, 0.9f, 0}},
                      GapCase{"just above a floor", [] { return Box({10, 0.5f, 10}, {0, -0.5f, 0}); }, {0, 1.01f, 0}},
                      GapCase{"into a turned box's edge", [] { return Box({1, 1, 1}, {1.6f, 1, 0.3f}, About(kY, 45)); }, {0, 1, 0}},
                      GapCase{"side by side with a capsule", [] { return Capsule(0.5f, 1, {0.9f, 1.5f, 0.2f}); }, {0, 1, 0}},
                      GapCase{"on a sphere", [] { return Sphere(0.5f, {0.2f, -0.4f, 0}); }, {0, 1, 0}}),
    [](const auto& info) {
        // The same naming rule as for the sweep table: the apostrophe in "into a turned box's
        // edge" becomes an underscore too.
        std::string n = info.param.name;
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
