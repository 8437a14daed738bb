#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestContext.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace physics_test;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->sceneObject()->name);
    std::sort(out.begin(), out.end());
    return out;
}

const RaycastHit* FirstOnLayer(std::vector<RaycastHit>& hits, int layer) {
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    for (auto& h : hits)
        if (h.sceneObject()->layer == layer) return &h;
    return nullptr;
}

// A dropped part's ground test: a flat box swept down through a racer onto a platform.
TEST(PhysicsQueries, BoxSweepStopsOnThePlatformLayerAndMasksOthers) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);  // "Platform"
    ctx.CreateBox("Racer", {0, 2, 0}, {1, 1, 1});
    ctx.CreateBox("OtherPart", {0.5f, 3.5f, 0}, {0.5f, 0.5f, 0.5f}, true);
    const Vector3 from(0, 5, 0), half(1, 0.35f, 1);
    const int platform = LayerMask::NameToLayer("Platform");

    std::vector<RaycastHit> all = Physics::BoxCastAll(from, half, {0, -1, 0}, Quaternion(1, 0, 0, 0), 10);
    ASSERT_EQ(all.size(), 3u);
    const RaycastHit* ground = FirstOnLayer(all, platform);
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(ground->distance, 5 - 0.35f, 1e-3f);
    EXPECT_NEAR(ground->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(ground->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(all[0].distance, 5 - 0.35f - 3.75f, 1e-3f);  // the trigger part's top at 3.75

    std::vector<RaycastHit> masked =
        Physics::BoxCastAll(from, half, {0, -1, 0}, Quaternion(1, 0, 0, 0), 10, LayerMask::GetMask({"Platform"}));
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].sceneObject()->name, "Floor");

    // Too short to reach: nothing; zero or negative length: nothing, even touching the floor.
    EXPECT_TRUE(Physics::BoxCastAll(from, half, {0, -1, 0}, Quaternion(1, 0, 0, 0), 0.5f).empty());
    EXPECT_TRUE(Physics::BoxCastAll({0, 0.3f, 5}, half, {0, -1, 0}, Quaternion(1, 0, 0, 0), 0).empty());
    EXPECT_TRUE(Physics::BoxCastAll({0, 0.3f, 5}, half, {0, -1, 0}, Quaternion(1, 0, 0, 0), -0.2f).empty());
}

TEST(PhysicsQueries, BoxSweepCountsStartingOverlapsAtDistanceZero) {
    PhysicsTestContext ctx;
    ctx.CreateFloor(0);
    ctx.CreateBox("Wall", {0, 1, 3}, {4, 2, 1});
    // Starts sunk into the floor and moves up and away from it.
    std::vector<RaycastHit> hits = Physics::BoxCastAll({0, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Quaternion(1, 0, 0, 0), 5);
    ASSERT_EQ(hits.size(), 2u);
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    EXPECT_EQ(hits[0].sceneObject()->name, "Floor");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].sceneObject()->name, "Wall");
    EXPECT_NEAR(hits[1].distance, 2.0f, 1e-3f);
}

TEST(PhysicsQueries, OverlapBoxFindsExactlyWhatItTouches) {
    PhysicsTestContext ctx;
    // A row of unit boxes at x = 0, 2, 4, 6; the overlap box spans x in [1.5, 4.5].
    for (int i = 0; i < 4; ++i) ctx.CreateBox("B" + std::to_string(i), {2.0f * i, 0, 0}, {1, 1, 1}, i == 2);
    ctx.CreateBox("Touching", {3, 1.5f, 0}, {1, 1, 1});   // face on the query's top face
    ctx.CreateBox("NearMiss", {3, -1.52f, 0}, {1, 1, 1});  // 0.02 below it
    SceneObject* off = ctx.CreateBox("Disabled", {3, 0, 0}, {0.2f, 0.2f, 0.2f})->sceneObject();
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    const Vector3 c(3, 0, 0), half(1.5f, 1, 1);
    EXPECT_EQ(Names(Physics::OverlapBox(c, half)), (std::vector<std::string>{"B1", "B2", "Touching"}));
    EXPECT_EQ(Names(Physics::OverlapBox(c, half, Quaternion(1, 0, 0, 0), LayerMask::kEverything, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"B1", "Touching"}));
    EXPECT_TRUE(Physics::OverlapBox(c, half, Quaternion(1, 0, 0, 0), LayerMask::GetMask({"Platform"})).empty());
    // Turned a quarter about y it is 0.8 wide in x: between the boxes at 3, on B2 alone at 4.
    EXPECT_EQ(Names(Physics::OverlapBox({3, 0, 0}, {1.5f, 0.4f, 0.4f}, math::Euler(0, 90, 0))), std::vector<std::string>{});
    EXPECT_EQ(Names(Physics::OverlapBox({4, 0, 0}, {1.5f, 0.4f, 0.4f}, math::Euler(0, 90, 0))), std::vector<std::string>{"B2"});
}

TEST(PhysicsQueries, QueriesSeeMovesAndScaleOfParents) {
    PhysicsTestContext ctx;
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetLocalScale({2, -2, 2});  // mirrored: acts as 2
    SceneObject* child = SceneObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* sphere = child->AddComponent<SphereCollider>();  // radius 0.5 * 2 = 1 at x = 2
    ctx.Step();
    EXPECT_EQ(Names(Physics::OverlapBox({3.5f, 0, 0}, {0.45f, 0.1f, 0.1f})), std::vector<std::string>{});
    EXPECT_EQ(Names(Physics::OverlapBox({3.5f, 0, 0}, {0.55f, 0.1f, 0.1f})), std::vector<std::string>{"Child"});
    // Moved this frame, seen at once.
    parent->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapBox({12, 0, 0}, {0.1f, 0.1f, 0.1f})), std::vector<std::string>{"Child"});
    EXPECT_NEAR(sphere->bounds().size().x, 2.0f, 1e-4f);
    // Resized by its field, seen at once.
    sphere->radius = 1.0f;
    EXPECT_EQ(Names(Physics::OverlapBox({13.9f, 0, 0}, {0.05f, 0.05f, 0.05f})), std::vector<std::string>{"Child"});
}

// A per-frame query that asks for poses only sees every move at once; a collider's own field
// change waits for the next step (or the next full query), and is then seen by both kinds.
TEST(PhysicsQueries, APosesOnlyQuerySeesMovesAtOnceAndFieldChangesAfterTheStep) {
    PhysicsTestContext ctx;
    SceneObject* ball = SceneObject::Create("Ball");
    auto* sphere = ball->AddComponent<SphereCollider>();  // radius 0.5 at the origin
    ctx.Step();
    const auto posesOnly = [](const Vector3& at) {
        return Names(Physics::OverlapBox(at, {0.05f, 0.05f, 0.05f}, Quaternion(1, 0, 0, 0), LayerMask::kEverything,
                                         QueryTriggerInteraction::Collide, nullptr, QuerySync::Poses));
    };
    const std::vector<std::string> found{"Ball"}, none;
    ball->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(posesOnly({10.4f, 0, 0}), found) << "moved this frame";
    sphere->radius = 1.0f;
    EXPECT_EQ(posesOnly({10.9f, 0, 0}), none) << "grown, not yet synced";
    ctx.Step();
    EXPECT_EQ(posesOnly({10.9f, 0, 0}), found) << "grown, synced by the step";
    sphere->radius = 0.5f;
    EXPECT_EQ(Names(Physics::OverlapBox({10.9f, 0, 0}, {0.05f, 0.05f, 0.05f})), none) << "a full query syncs the field";
    EXPECT_EQ(posesOnly({10.9f, 0, 0}), none);
}

// A swinging bar in a road piece laid mirrored: the collider must lie where the bar is drawn,
// turned the mirrored way, not the way its own rotation reads.
TEST(PhysicsQueries, TurnedShapesUnderMirroredParentsLieWhereTheyAreDrawn) {
    PhysicsTestContext ctx;
    SceneObject* piece = SceneObject::Create("Piece");
    piece->transform()->SetLocalScale({-1, 1, 1});
    SceneObject* gate = SceneObject::Create("Gate", piece->transform());
    gate->transform()->SetLocalRotation(glm::angleAxis(glm::radians(60.0f), Vector3(0, 1, 0)));
    SceneObject* bar = SceneObject::Create("Bar", gate->transform());
    bar->transform()->SetLocalPosition({4, 0, 0});
    bar->transform()->SetLocalScale({8, 0.5f, 0.5f});
    bar->AddComponent<BoxCollider>();
    ctx.Step();
    // The far end of the bar as drawn: the world matrix of a point at the bar's local +x face.
    const Vector3 drawnEnd = bar->transform()->TransformPoint({0.45f, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapBox(drawnEnd, {0.1f, 0.1f, 0.1f})), std::vector<std::string>{"Bar"});
    // Where the bar's own rotation, read without the mirror, would put that end: nothing there.
    const Vector3 unmirroredEnd = bar->transform()->position() + bar->transform()->rotation() * Vector3(3.6f, 0, 0);
    ASSERT_GT(glm::distance(unmirroredEnd, drawnEnd), 3.0f);
    EXPECT_TRUE(Physics::OverlapBox(unmirroredEnd, {0.1f, 0.1f, 0.1f}).empty());
}

TEST(PhysicsQueries, RaycastFindsTheClosestWithMasksAndQuerier) {
    PhysicsTestContext ctx;
    BoxCollider* near = ctx.CreateBox("Near", {0, 0, 3}, {1, 1, 1}, true);
    ctx.CreateBox("Far", {0, 0, 6}, {1, 1, 1}, false, "Platform");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.sceneObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::kEverything, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.sceneObject()->name, "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 2.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, &hit));
    // An ignored pair is invisible to queries made for one of them.
    CharacterController* cc = ctx.CreateController("Asker", {0, -1, -3});
    Physics::IgnoreCollision(cc, near);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::kEverything, QueryTriggerInteraction::Collide, cc));
    EXPECT_EQ(hit.sceneObject()->name, "Far");
}

}  // namespace

// Box against box is settled by separating axes where the answer is clear; near the rounded
// margins Bullet decides. Either way the answer must be Bullet's own (a box cast's starting
// overlaps take Bullet's path for every pair).
TEST(PhysicsQueries, OverlapBoxAgreesWithBulletForTurnedBoxesNearTouching) {
    PhysicsTestContext ctx;
    const Quaternion turns[] = {Quaternion(1, 0, 0, 0), math::Euler(0, 45, 0), math::Euler(30, 45, 10)};
    int found = 0;
    for (const Quaternion& turn : turns) {
        BoxCollider* box = ctx.CreateBox("Box", {0, 0, 0}, {2, 1, 3}, false, "Default", turn);
        ctx.Step();
        for (float x = 1.0f; x <= 3.0f; x += 1.0f / 256) {
            const Vector3 centre(x, 0.3f, 0.2f);
            const Vector3 half(0.5f, 0.5f, 0.5f);
            const Quaternion probeTurn = math::Euler(0, 20, 35);
            const bool quick = !Physics::OverlapBox(centre, half, probeTurn).empty();
            bool bullet = false;
            for (const RaycastHit& h : Physics::BoxCastAll(centre, half, {0, 1, 0}, probeTurn, 1e-4f))
                bullet = bullet || (h.collider == box && h.distance == 0);
            EXPECT_EQ(quick, bullet) << "x " << x;
            found += quick;
        }
        engine::Destroy(box->sceneObject());
        ctx.Step();
    }
    EXPECT_GT(found, 10);  // the sweep crossed the boundary, not only empty space
}

// A mask that selects few colliders is answered from the world's per-layer lists, not the
// broadphase: it must find what a query over every layer finds on those layers, also right after
// objects change layer, are disabled or come back.
TEST(PhysicsQueries, AFewLayersQueryFindsWhatTheWholeWorldFindsOnThem) {
    PhysicsTestContext ctx;
    constexpr int kFew = 9;
    const int mask = 1 << kFew;
    std::vector<SceneObject*> crowd;  // what the broadphase holds besides (ground, parts, walls)
    for (int i = 0; i < 40; ++i)
        crowd.push_back(ctx.CreateBox("Crowd" + std::to_string(i), {static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8) - 2},
                                      {0.6f, 1, 0.6f}, i % 3 == 0)->sceneObject());
    std::vector<SceneObject*> few;
    for (int i = 0; i < 4; ++i) {
        BoxCollider* box = ctx.CreateBox("Few" + std::to_string(i), {1.5f * i - 2, 0.5f, 0.5f}, {1, 0.5f, 2}, i == 1,
                                         "Default", math::Euler(0, 30.0f * i, 10));
        box->sceneObject()->layer = kFew;
        few.push_back(box->sceneObject());
    }
    SceneObject* ball = SceneObject::Create("FewBall");
    ball->layer = kFew;
    ball->transform()->SetPosition({0, 1, -1.5f});
    ball->AddComponent<SphereCollider>();
    ctx.CreateController("FewRacer", {2, 0, -1})->sceneObject()->layer = kFew;
    ctx.Step();

    auto onFewLayer = [&](const std::vector<Collider*>& all) {
        std::vector<Collider*> out;
        for (Collider* c : all)
            if (c->sceneObject()->layer == kFew) out.push_back(c);
        return out;
    };
    auto agree = [&](const char* when) {
        int found = 0;
        for (float x = -5; x <= 5; x += 0.75f)
            for (float z = -3; z <= 3; z += 0.75f) {
                const Vector3 centre(x, 0.5f, z), half(0.6f, 0.4f, 0.5f);
                const Quaternion turn = math::Euler(0, 15 * x, 0);
                const std::vector<Collider*> some = Physics::OverlapBox(centre, half, turn, mask);
                EXPECT_EQ(some, onFewLayer(Physics::OverlapBox(centre, half, turn))) << when << " at " << x << ", " << z;
                found += static_cast<int>(some.size());
            }
        return found;
    };
    EXPECT_GT(agree("at first"), 10);
    // Layer changes take effect at once, without a step: in by assignment, out by another's layer.
    SceneObject* joined = crowd[12];
    joined->layer = kFew;
    few[2]->layer = crowd[0]->layer;
    few[3]->GetComponent<BoxCollider>()->SetEnabled(false);
    agree("after the changes");
    EXPECT_FALSE(Physics::OverlapBox(joined->transform()->position(), Vector3(0.1f), Quaternion(1, 0, 0, 0), mask).empty());
    few[3]->GetComponent<BoxCollider>()->SetEnabled(true);
    engine::Destroy(few[0]);
    ctx.Step();
    agree("after a destroy and an enable");
}

// A probe that holds a shape's centre finds it at once; one just clear of its surface does not,
// whatever the shape and however large the probe.
TEST(PhysicsQueries, OverlapBoxFindsEveryShapeWhoseCentreItHolds) {
    PhysicsTestContext ctx;
    ctx.CreateBox("Box", {0, 1, 0}, {1, 1, 1}, false, "Default", math::Euler(0, 30, 0));
    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform()->SetPosition({10, 1, 0});
    ball->AddComponent<SphereCollider>();  // radius 0.5
    ctx.CreateController("Racer", {20, 0, 0});  // capsule from y 0.08 to 2.08, radius 0.5
    ctx.Step();
    struct Case {
        const char* name;
        Vector3 centre;
        float clearX;  ///< the shape's reach along +x from its centre
    };
    const Case cases[] = {{"Box", {0, 1, 0}, 0.5f * (std::cos(0.5236f) + std::sin(0.5236f))},
                          {"Ball", {10, 1, 0}, 0.5f},
                          {"Racer", {20, 1.08f, 0}, 0.5f}};
    for (const Case& k : cases)
        for (float half : {0.05f, 0.4f, 1.5f, 4.0f}) {
            const Vector3 h(half, half, half);
            EXPECT_EQ(Names(Physics::OverlapBox(k.centre, h)), std::vector<std::string>{k.name}) << k.name << " " << half;
            const Vector3 clear = k.centre + Vector3(k.clearX + half + 0.05f, 0, 0);
            EXPECT_TRUE(Physics::OverlapBox(clear, h).empty()) << k.name << " " << half;
        }
}
