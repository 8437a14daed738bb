#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsTestContext.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

using namespace physics_test;

namespace {

TEST(PhysicsRigidbody, DynamicBoxComesToRestOnAPlatform) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    ctx.CreateBox("Platform", {0, 0.5f, 0}, {4, 1, 4}, false, "Platform");
    Rigidbody* crate = ctx.CreateDynamicBox("Crate", {0.3f, 4, -0.2f}, {1, 1, 1});
    ctx.Simulate(3.0);
    const Vector3 p = crate->transform()->position();
    EXPECT_NEAR(p.y, 1.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_LT(glm::length(crate->velocity()), 0.05f);
}

TEST(PhysicsRigidbody, ABodyRestsOnTheCollidersItCarriesAsTheyJoinChangeAndLeave) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    Rigidbody* crate = ctx.CreateDynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* other = ctx.CreateDynamicBox("Other", {6, 0.5f, 0}, {1, 1, 1});
    ctx.Simulate(1.0);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // Dropped from above so that a leg never starts inside the floor.
    auto dropFrom = [&](Rigidbody* body) {
        const Vector3 p = body->transform()->position();
        body->transform()->SetPosition({p.x, 4, p.z});
        body->SetVelocity({0, 0, 0});
    };
    // A leg one unit long under each box's bottom: each now stands on its own.
    auto addLeg = [](Rigidbody* body) {
        SceneObject* o = SceneObject::Create("Leg");
        o->transform()->SetParent(body->transform(), false);
        o->transform()->SetLocalPosition({0, -1, 0});
        o->transform()->SetLocalScale({0.5f, 1, 0.5f});
        return o->AddComponent<BoxCollider>();
    };
    dropFrom(crate);
    dropFrom(other);
    BoxCollider* leg = addLeg(crate);
    BoxCollider* otherLeg = addLeg(other);
    ctx.Simulate(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f) << "a collider put under a body is carried by it";
    EXPECT_NEAR(other->transform()->position().y, 1.5f, 0.05f);
    // A trigger pushes nothing: the crate sits down, and stands up when the leg is solid again.
    leg->isTrigger = true;
    ctx.Simulate(1.5);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "a trigger is no part of the body's shape";
    dropFrom(crate);
    leg->isTrigger = false;
    ctx.Simulate(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f);
    // Moved within the body (a pose change alone, long after the body was built): it stands taller.
    dropFrom(crate);
    ctx.Simulate(0.05);
    Physics::Raycast({0, 10, 0}, {0, -1, 0});  // a query between steps checks the body, as the game's do
    leg->transform()->SetLocalPosition({0, -2, 0});
    ctx.Simulate(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 2.5f, 0.05f) << "a carried collider moved within its body";
    leg->transform()->SetLocalPosition({0, -1, 0});
    dropFrom(crate);
    ctx.Simulate(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f);
    // Switched off, then destroyed: only the body it was on sits down.
    leg->SetEnabled(false);
    ctx.Simulate(1.5);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "a switched-off collider left the body";
    dropFrom(crate);
    leg->SetEnabled(true);
    ctx.Simulate(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f) << "and joins it again when switched on";
    engine::Destroy(otherLeg->sceneObject());
    ctx.Simulate(1.5);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f) << "the crate keeps its own leg";
}

TEST(PhysicsRigidbody, GravityVelocityAndTeleport) {
    PhysicsTestContext ctx;
    Rigidbody* floating = ctx.CreateDynamicBox("Floating", {0, 10, 0}, {1, 1, 1});
    floating->useGravity = false;
    Rigidbody* falling = ctx.CreateDynamicBox("Falling", {5, 10, 0}, {1, 1, 1});
    ctx.Step(60);
    EXPECT_NEAR(floating->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(falling->velocity().y, Physics::gravity().y, 1e-3f);  // one second of falling
    EXPECT_LT(falling->transform()->position().y, 10 - 4.5f);
    // Pushed as the racers and vehicles push loose boxes.
    floating->SetVelocity({0, 0, 6});
    ctx.Step(30);
    EXPECT_NEAR(floating->transform()->position().z, 3.0f, 0.05f);
    // Moving the transform by hand teleports the body.
    falling->transform()->SetPosition({5, 20, 0});
    falling->SetVelocity({0, 0, 0});
    ctx.Step();
    EXPECT_NEAR(falling->transform()->position().y, 20.0f, 0.01f);
}

TEST(PhysicsRigidbody, KinematicBodyFollowsItsTransformAndPushes) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    Rigidbody* pusher = ctx.CreateDynamicBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->isKinematic = true;
    Rigidbody* crate = ctx.CreateDynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    ctx.Step(10);
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->Translate({0.05f, 0, 0}, true);
        ctx.Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 1.4f);  // shoved ahead of it
}

// Same scene, same inputs: bit-identical poses frame by frame.
std::vector<float> RunScene() {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    ctx.CreateBox("Ramp", {0, 0.5f, 6}, {6, 1, 4}, false, "Platform", math::Euler(-15, 0, 0));
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 6; ++i)
        crates.push_back(ctx.CreateDynamicBox("Crate" + std::to_string(i), {0.3f * i - 0.8f, 1.0f + 1.1f * i, 5.0f + 0.2f * i},
                                              {1, 1, 1}));
    CharacterController* walker = ctx.CreateController("Walker", {2, 0, 0});
    std::vector<float> poses;
    for (int frame = 0; frame < 240; ++frame) {
        ctx.WalkFrame(walker, glm::normalize(Vector3(-0.3f, 0, 1)), 8);
        for (Rigidbody* r : crates) {
            const Vector3 p = r->transform()->position();
            const Quaternion q = r->transform()->rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        const Vector3 w = walker->transform()->position();
        poses.insert(poses.end(), {w.x, w.y, w.z});
    }
    return poses;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalPoses) {
    const std::vector<float> a = RunScene();
    const std::vector<float> b = RunScene();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And the scene did something worth comparing.
    EXPECT_NE(a[7 * 6 + 1], a[a.size() - 7 * 6 - 3 + 1]);
}

TEST(PhysicsLifetime, WorldAppearsOnFirstUseAndCleansUpWithObjects) {
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ(PhysicsWorld::Find(*engine), nullptr);
    SceneObject* o = SceneObject::Create("Box");
    o->AddComponent<BoxCollider>();
    SceneObject* body = SceneObject::Create("Body");
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    PhysicsWorld* world = PhysicsWorld::Find(*engine);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->colliderCount(), 2u);
    EXPECT_EQ(world->bodyCount(), 1u);
    engine->Step(2);
    Destroy(o);
    Destroy(body);
    engine->Step();
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(world->bodyCount(), 0u);
    // A dying engine takes its world along, colliders still in it or not.
    SceneObject::Create("Late")->AddComponent<BoxCollider>();
    engine.reset();
    auto next = std::make_unique<Engine>();
    EXPECT_EQ(PhysicsWorld::Find(*next), nullptr);
}

TEST(PhysicsLifetime, SceneReloadRemovesItsCollidersAndKeepsSurvivors) {
    PhysicsTestContext ctx;
    BoxCollider* keeper = ctx.CreateBox("Keeper", {0, 1, 0}, {1, 1, 1}, true);
    DontDestroyOnLoad(keeper->sceneObject());
    struct ExitCounter : Component {
        int exits = 0;
        void OnTriggerExit(Collider*) override { ++exits; }
    };
    auto* counter = keeper->sceneObject()->AddComponent<ExitCounter>();
    ctx.CreateController("Walker", {0, 0, 0});
    ctx.CreateDynamicBox("Crate", {3, 1, 0}, {1, 1, 1});
    ctx.Step(2);
    EXPECT_EQ(ctx.world().colliderCount(), 3u);
    ctx.engine().DestroySceneObjects();
    EXPECT_EQ(ctx.world().colliderCount(), 1u);
    EXPECT_EQ(ctx.world().bodyCount(), 0u);
    EXPECT_EQ(counter->exits, 1);
    ctx.Step(2);
    EXPECT_EQ(ctx.world().contactPairCount(), 0u);
}

}  // namespace
