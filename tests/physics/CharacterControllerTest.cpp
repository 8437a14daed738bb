#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"

using namespace physics_test;

namespace {

float Feet(CharacterController* cc) { return cc->transform()->position().y - cc->height * 0.5f; }

// Centre of a 10 x 1 x 20 box pitched nose-up by `degrees` whose top face starts at (0, 0, z0).
Vector3 RampCentre(float degrees, float z0) {
    const float a = degrees * math::kDeg2Rad;
    return {0, -0.5f * std::cos(a) + 10 * std::sin(a), z0 + 0.5f * std::sin(a) + 10 * std::cos(a)};
}

struct WalkCase {
    const char* name;
    std::function<void(PhysicsTestContext&)> build;  ///< scenery over a floor at y = 0
    Vector3 start;                                   ///< the walker's feet
    Vector3 direction;
    float speed;
    double seconds;
    // Expected end: feet height and z range, and whether standing.
    float feetMin, feetMax;
    float zMin, zMax;
    bool grounded;
};

class WalkTable : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTable, EndsWhereExpected) {
    const WalkCase& c = GetParam();
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    c.build(ctx);
    CharacterController* cc = ctx.CreateController("Walker", c.start);
    ctx.Walk(cc, c.direction, c.speed, c.seconds);
    const Vector3 p = cc->transform()->position();
    EXPECT_GE(Feet(cc), c.feetMin) << c.name;
    EXPECT_LE(Feet(cc), c.feetMax) << c.name;
    EXPECT_GE(p.z, c.zMin) << c.name;
    EXPECT_LE(p.z, c.zMax) << c.name;
    EXPECT_NEAR(p.x, 0.0f, 1e-3f) << c.name;
    EXPECT_EQ(cc->isGrounded(), c.grounded) << c.name;
}

const float kSkin = 0.08f;

INSTANTIATE_TEST_SUITE_P(
    Physics, WalkTable,
    ::testing::Values(
        WalkCase{"flat ground", [](PhysicsTestContext&) {}, {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.0f, kSkin + 0.01f, 9.8f, 10.01f, true},
        // A platform 0.25 high (below the step offset) from z = 3: walks up onto it and along it.
        WalkCase{"onto and along a platform",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Platform", {0, 0.125f, 13}, {10, 0.25f, 20}, false, "Platform"); },
                 {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.25f, 0.25f + kSkin + 0.01f, 9.8f, 10.01f, true},
        // A step of 0.5 is more than the step offset: stopped at its face.
        WalkCase{"step too high",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Step", {0, 0.25f, 8}, {10, 0.5f, 10}, false, "Platform"); },
                 {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.0f, kSkin + 0.01f, 3.0f - 0.5f - kSkin - 0.1f, 3.0f - 0.5f, true},
        // A 20 degree ramp starting at z = 2: 5 units further along it the feet are about 5 tan 20 up.
        WalkCase{"up a ramp",
                 [](PhysicsTestContext& ctx) {
                     ctx.CreateBox("Ramp", RampCentre(20, 2), {10, 1, 20}, false, "Platform", math::Euler(-20, 0, 0));
                 },
                 {0, 0, 0}, {0, 0, 1}, 10, 0.7, 1.3f, 2.2f, 6.0f, 7.05f, true},
        // Too steep (60 degrees): the walker cannot climb it.
        WalkCase{"steep slope",
                 [](PhysicsTestContext& ctx) {
                     ctx.CreateBox("Slope", RampCentre(60, 2), {10, 1, 20}, false, "Platform", math::Euler(-60, 0, 0));
                 },
                 {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.0f, 0.9f, 1.0f, 2.5f, true},
        // A wall from z = 5: stops its skin away from it.
        WalkCase{"stops at a wall",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Wall", {0, 2, 5.5f}, {10, 4, 1}); },
                 {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.0f, kSkin + 0.01f, 5.0f - 0.5f - kSkin - 0.01f, 5.0f - 0.5f, true},
        // 50 units per second at a wall 0.1 thick: no tunnelling.
        WalkCase{"fast at a thin wall",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Thin", {0, 2, 20}, {10, 4, 0.1f}); },
                 {0, 0, 0}, {0, 0, 1}, 50, 1.0, 0.0f, kSkin + 0.01f, 19.95f - 0.5f - kSkin - 0.01f, 19.95f - 0.5f, true},
        // Triggers never block.
        WalkCase{"through a trigger",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Trigger", {0, 1, 5}, {10, 2, 1}, true); },
                 {0, 0, 0}, {0, 0, 1}, 10, 1.0, 0.0f, kSkin + 0.01f, 9.8f, 10.01f, true},
        // Off the end of a raised platform: falls to the floor below.
        WalkCase{"off an edge",
                 [](PhysicsTestContext& ctx) { ctx.CreateBox("Ledge", {0, 0.1f, 0}, {10, 0.2f, 4}, false, "Platform"); },
                 {0, 0.2f, 0}, {0, 0, 1}, 10, 1.0, 0.0f, kSkin + 0.01f, 9.8f, 10.01f, true}),
    [](const auto& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PhysicsCharacterController, SlidesAlongAWallWhenMovingDiagonally) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    ctx.CreateBox("Wall", {0, 2, 3.5f}, {40, 4, 1});
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    ctx.Walk(cc, glm::normalize(Vector3(1, 0, 1)), 10, 1.0);
    const Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.z, 3.0f - 0.5f - kSkin, 0.02f);
    EXPECT_GT(p.x, 6.0f);  // kept going along the wall
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
}

TEST(PhysicsCharacterController, VelocityIsTheLastMoveOverFrameTime) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    ctx.Walk(cc, {1, 0, 0}, 6, 0.5);
    EXPECT_NEAR(cc->velocity().x, 6.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);  // standing: the gravity step was absorbed
    // Blocked moves report what actually happened, not what was asked.
    ctx.CreateBox("Wall", cc->transform()->position() + Vector3(0.5f + kSkin + 0.5f, 1, 0), {1, 4, 10});
    ctx.Walk(cc, {1, 0, 0}, 6, 0.1);
    EXPECT_NEAR(cc->velocity().x, 0.0f, 1e-3f);
}

TEST(PhysicsCharacterController, FallsAndLandsGrounded) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    CharacterController* cc = ctx.CreateController("Faller", {0, 5, 0});
    ctx.Step();
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 120 && !cc->isGrounded(); ++i) ctx.WalkFrame(cc, {0, 0, 0}, 0);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc), kSkin, 1e-3f);
}

TEST(PhysicsCharacterController, SimpleMoveAppliesGravityAndMovesAcross) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    CharacterController* cc = ctx.CreateController("Walker", {0, 2, 0});
    for (int i = 0; i < 120; ++i) {
        cc->SimpleMove({3, 100, 0});  // y is ignored
        ctx.Step();
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc), kSkin, 1e-3f);
    EXPECT_NEAR(cc->transform()->position().x, 6.0f, 0.01f);
}

class HitRecorder : public Component {
public:
    std::vector<ControllerColliderHit> hits;
    std::vector<std::string> names;
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        hits.push_back(h);
        names.push_back(h.sceneObject()->name);
    }
};

TEST(PhysicsCharacterController, ReportsHitsWithPointNormalAndDirection) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    ctx.CreateBox("Wall", {0, 2, 1.5f}, {10, 4, 1});
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    auto* rec = cc->sceneObject()->AddComponent<HitRecorder>();
    cc->Move({0, 0, 2});
    ASSERT_EQ(rec->names, std::vector<std::string>{"Wall"});
    const ControllerColliderHit& h = rec->hits[0];
    EXPECT_EQ(h.controller, cc);
    EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(h.moveDirection.z, 1.0f, 1e-4f);
    EXPECT_NEAR(h.point.z, 1.0f, 1e-3f);
    EXPECT_NEAR(cc->transform()->position().z, 0.5f - kSkin, 1e-3f);
}

TEST(PhysicsCharacterController, IgnoredColliderAndOwnChildrenNeverBlock) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    BoxCollider* wall = ctx.CreateBox("Wall", {0, 2, 3}, {10, 4, 1});
    CharacterController* cc = ctx.CreateController("Vehicle", {0, 0, 0});
    // A solid box carried in front of the controller, as vehicles carry their contact colliders.
    SceneObject* front = SceneObject::Create("Bumper", cc->transform());
    front->transform()->SetLocalPosition({0, 0, 0.8f});
    front->AddComponent<BoxCollider>();
    Physics::IgnoreCollision(cc, wall);
    ctx.Walk(cc, {0, 0, 1}, 10, 1.0);
    EXPECT_GT(cc->transform()->position().z, 9.8f);
}

TEST(PhysicsCharacterController, PushedOutOfABoxThatAppearsAroundIt) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    ctx.Step();
    // A block moves into the capsule's side.
    ctx.CreateBox("Block", {0.9f, 1, 0}, {1, 2, 1});
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(cc->transform()->position().x, 0.4f - 0.5f + 1e-3f);
}

TEST(PhysicsCharacterController, MoveWhileDisabledDoesNothing) {
    PhysicsTestContext ctx;
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    const Vector3 before = cc->transform()->position();
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform()->position(), before);
}

TEST(PhysicsCharacterController, ScaleGrowsTheCapsule) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    CharacterController* cc = ctx.CreateController("Big", {0, 0, 0});
    cc->transform()->SetLocalScale({2, 2, -2});  // negative acts as positive
    cc->transform()->SetPosition({0, 2.5f, 0});
    ctx.Walk(cc, {0, 0, 0}, 0, 0.5);
    const Aabb b = cc->bounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, kSkin, 1e-3f);
}

}  // namespace

// Only colliders whose transforms moved are re-synced before a move, however the move came about
// (a grandparent moved twice before anyone read the pose): the wall must be where it is now.
TEST(PhysicsCharacterController, MovesSeeCollidersMovedThroughTheirParentsThisFrame) {
    PhysicsTestContext ctx;
    ctx.CreateFloor();
    for (int i = 0; i < 20; ++i) ctx.CreateBox("Far" + std::to_string(i), {40, 1, 40.0f + 2 * i}, {1, 1, 1});
    SceneObject* rig = SceneObject::Create("Rig");
    SceneObject* arm = SceneObject::Create("Arm", rig->transform());
    SceneObject* wall = SceneObject::Create("Wall", arm->transform());
    wall->transform()->SetLocalScale({10, 4, 1});
    wall->AddComponent<BoxCollider>();
    rig->transform()->SetPosition({0, 2, 30});
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});
    ctx.Step();
    EXPECT_EQ(ctx.world().movedColliderCount(), 0u);
    rig->transform()->SetPosition({0, 2, 20});
    rig->transform()->SetPosition({0, 2, 3});  // again, still unread
    EXPECT_EQ(ctx.world().movedColliderCount(), 1u);  // the wall, not the other 21
    cc->Move({0, 0, 5});
    // Stopped by the wall's near face at z = 2.5, a radius and the skin short of it.
    EXPECT_NEAR(cc->transform()->position().z, 2.5f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
}

// A controller standing still is not swept again while nothing around it changes; every change
// around it shows in its next move, and while it stands it reports its ground every frame.
TEST(PhysicsCharacterController, StandingStillSeesEveryChangeAroundIt) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider& floor, CharacterController& cc, PhysicsTestContext& ctx)> change;
        std::function<bool(CharacterController& cc, float feetBefore)> seen;
    };
    const Case cases[] = {
        {"the floor sinks", [](BoxCollider& floor, CharacterController&, PhysicsTestContext&) {
             floor.transform()->SetPosition(floor.transform()->position() - Vector3(0, 0.5f, 0)); },
         [](CharacterController& cc, float before) { return Feet(&cc) < before - 0.01f; }},
        {"the floor is switched off", [](BoxCollider& floor, CharacterController&, PhysicsTestContext&) { floor.SetEnabled(false); },
         [](CharacterController& cc, float before) { return !cc.isGrounded() && Feet(&cc) < before; }},
        {"the floor is ignored", [](BoxCollider& floor, CharacterController& cc, PhysicsTestContext&) { Physics::IgnoreCollision(&cc, &floor); },
         [](CharacterController& cc, float before) { return Feet(&cc) < before; }},
        {"a block moves into its side", [](BoxCollider&, CharacterController& cc, PhysicsTestContext& ctx) {
             ctx.CreateBox("Block", cc.transform()->position() + Vector3(0.9f, 0, 0), {1, 2, 1}); },
         [](CharacterController& cc, float) { return cc.transform()->position().x < -0.05f; }},
        {"it grows", [](BoxCollider&, CharacterController& cc, PhysicsTestContext&) { cc.height = 3; },
         [](CharacterController& cc, float) { return cc.transform()->position().y > 1.4f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsTestContext ctx;
        BoxCollider* floor = ctx.CreateFloor(0);
        CharacterController* cc = ctx.CreateController("Idle", {0, 0, 0});
        auto* rec = cc->sceneObject()->AddComponent<HitRecorder>();
        for (int i = 0; i < 30; ++i) ctx.WalkFrame(cc, {0, 0, 0}, 0);
        ASSERT_TRUE(cc->isGrounded());
        const Vector3 at = cc->transform()->position();
        rec->names.clear();
        for (int i = 0; i < 5; ++i) ctx.WalkFrame(cc, {0, 0, 0}, 0);
        EXPECT_EQ(rec->names, std::vector<std::string>(5, "Floor"));
        EXPECT_EQ(cc->transform()->position(), at);
        EXPECT_EQ(cc->velocity(), Vector3(0));
        EXPECT_TRUE(cc->isGrounded());

        const float feet = Feet(cc);
        c.change(*floor, *cc, ctx);
        for (int i = 0; i < 3; ++i) ctx.WalkFrame(cc, {0, 0, 0}, 0);
        EXPECT_TRUE(c.seen(*cc, feet));
    }
}

// A move asks the broadphase once for the reach of its passes; a push out of an overlap can take
// its sweeps beyond that reach, and they must still see what lies there.
TEST(PhysicsCharacterController, AfterAPushOutTheMoveStillStopsAtWhatLiesBeyond) {
    PhysicsTestContext ctx;
    CharacterController* cc = ctx.CreateController("Walker", {0, 0, 0});  // in the air: no step lift
    ctx.CreateBox("Wall", {-1.5f, 1, 0}, {1, 4, 10});                    // its face at x = -1
    ctx.Step();
    ctx.CreateBox("Block", {0.6f, 1, 0}, {1, 4, 1});  // 0.4 into the capsule's side: pushed to x = -0.4
    cc->Move({-0.3f, -0.01f, 0});
    // From -0.4 only the gap to the wall less the skin is left: 0.1 - 0.08.
    EXPECT_NEAR(cc->transform()->position().x, -0.42f, 0.005f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
}

namespace {

// Tells, per hit, which receiver heard of which collider, and can act on the first one it hears.
class HitLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(const ControllerColliderHit&)> onHit;
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        log->push_back(tag + ":" + h.sceneObject()->name);
        if (onHit) std::exchange(onHit, nullptr)(h);
    }
};

}  // namespace

// Each collider a move hits is told once to each receiver, even when several passes hit it, and
// whatever a receiver destroys is not told any more.
TEST(PhysicsCharacterController, HitsAreToldOnceAndNotAfterADestroy) {
    struct Case {
        const char* what;
        std::function<void(HitLog& first, HitLog& second)> arm;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"a ramp met across and again on the way down", [](HitLog&, HitLog&) {}, {"a:Ramp", "b:Ramp"}},
        {"the first receiver destroys the ramp",
         [](HitLog& first, HitLog&) { first.onHit = [](const ControllerColliderHit& h) { Destroy(h.collider); }; },
         {"a:Ramp"}},
        {"the first receiver destroys the second",
         [](HitLog& first, HitLog& second) { first.onHit = [&second](const ControllerColliderHit&) { Destroy(&second); }; },
         {"a:Ramp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsTestContext ctx;
        ctx.CreateBox("Ramp", RampCentre(20, -5), {10, 1, 20}, false, "Platform", math::Euler(-20, 0, 0));
        // Just above the ramp's face and not yet grounded: the move across runs into the rising
        // face, then the fall meets it again.
        CharacterController* cc = ctx.CreateController("Walker", {0, 5 * std::tan(20 * math::kDeg2Rad) + 0.01f, 0});
        std::vector<std::string> log;
        auto* first = cc->sceneObject()->AddComponent<HitLog>();
        auto* second = cc->sceneObject()->AddComponent<HitLog>();
        first->log = second->log = &log;
        first->tag = "a";
        second->tag = "b";
        ctx.Step();
        c.arm(*first, *second);
        cc->Move({0, -0.05f, 0.3f});
        EXPECT_EQ(log, c.told);
    }
}
