/*
 * Checks the small course movers by stepping a bare engine and reading back transforms and
 * materials. Each test builds its objects in code, attaches one mover component to each and runs
 * whole frames, 60 of them making one second of game time. Expected values are worked out from the
 * speeds and sizes set on the components, so a change to a default rate shows up here as a wrong
 * angle or offset. The floating test also depends on the seeded random streams, which have to be
 * seeded before the component is added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/LookAt.h"
#include "game/course/Rotate.h"
#include "game/course/WaterMover.h"
#include "game/course/WaterObjectAnimator.h"
#include "game/screens/ImageRotator.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {
// The absolute value makes q and -q, which are the same rotation, measure 0 apart, and the clamp
// keeps a dot product rounded above 1 from turning acos into NaN. Near 1 the result is coarse: a
// dot product one float step below 1 already reads as about 0.04 degrees.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

// The pose is set before the component is added, because the tests treat this pose as the rest
// pose the object bobs about.
WaterObjectAnimator* Floating(const Vector3& at) {
    SceneObject* o = SceneObject::Create("Float");
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalRotation(engine::math::Euler(0, 30, 0));
    auto* a = o->AddComponent<WaterObjectAnimator>();
    a->waveSpeed = 2.0f;
    a->waveMagnitude = 0.2f;
    a->rotationFactor = 20.0f;
    return a;
}
}  // namespace

TEST(CourseMovers, WaterRepeatsOncePerUnitAndScrollsWithTheCurrent) {
    engine::Engine engine;
    SceneObject* o = SceneObject::Create("Surface");
    // The width and length differ so that a swap of the two axes would show: x scale 40 becomes
    // the horizontal repeat and z scale 80 the vertical one.
    o->transform()->SetLocalScale(Vector3(40, 1, 80));
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>("Water");
    renderer->SetSharedMaterial(shared);
    o->AddComponent<WaterMover>();
    const auto own = renderer->GetMaterial();
    EXPECT_NE(own, shared);  // the shared water of other surfaces keeps its scale
    EXPECT_EQ(own->mainTextureScale(), engine::Vector2(40, 80));
    engine.Step(60);
    EXPECT_NEAR(own->mainTextureOffset().x, 0.1f, 1e-4f);
    EXPECT_NEAR(own->mainTextureOffset().y, 0.1f, 1e-4f);
}

// Floating objects bob and rock about their rest pose; switched off they are back at it, and on
// again they take a new phase. Phases come from their own seeded stream, so a run repeats.
TEST(CourseMovers, FloatingObjectsBobAboutTheirRestPoseFromASeededPhase) {
    engine::Engine engine;
    engine::RandomStreams::SetSeed(7);
    WaterObjectAnimator* a = Floating(Vector3(1, 2, 3));
    // Read before any frame has run, so the phase is already drawn when the component is added.
    const float firstPhase = a->randomStartTime;
    const engine::Quaternion rest = engine::math::Euler(0, 30, 0);
    float highest = 0.0f, lowest = 0.0f;
    // The run must be long enough to pass both a crest and a trough from whatever phase was drawn,
    // since both extremes are compared with the full magnitude of 0.2.
    for (int i = 0; i < 200; ++i) {
        engine.Step();
        const float dy = a->transform()->localPosition().y - 2.0f;
        highest = std::max(highest, dy);
        lowest = std::min(lowest, dy);
        // The bound is 0.2 * 20 = 4 degrees times the square root of 2, about 5.66, plus a little
        // for rounding.
        EXPECT_LE(AngleBetween(a->transform()->localRotation(), rest), 0.2f * 20.0f * std::sqrt(2.0f) + 0.01f);
    }
    EXPECT_NEAR(highest, 0.2f, 0.01f);
    EXPECT_NEAR(lowest, -0.2f, 0.01f);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1.0f);

    // No step follows, so the rest pose must be restored by the switch-off itself.
    a->sceneObject()->SetActive(false);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_LT(AngleBetween(a->transform()->localRotation(), rest), 0.1f);  // float round-off near 0
    a->sceneObject()->SetActive(true);
    EXPECT_NE(a->randomStartTime, firstPhase);
    // The rest pose must not drift when the object is switched off and on, or repeated reuse would
    // slowly move it.
    EXPECT_EQ(a->startLocalPos, Vector3(1, 2, 3));

    // Seeding with 7 again restarts the stream, so the first object created afterwards draws the
    // first phase again, although its position differs.
    engine::RandomStreams::SetSeed(7);
    EXPECT_EQ(Floating(Vector3(0, 0, 0))->randomStartTime, firstPhase);
}

TEST(CourseMovers, SpinnersTurnAndFollowerStaysAheadOfItsTarget) {
    engine::Engine engine;
    auto* spinner = SceneObject::Create("Windmill")->AddComponent<Rotate>();
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->SetPosition(Vector3(1, 2, 3));
    auto* glow = SceneObject::Create("Glow")->AddComponent<ImageRotator>();
    glow->rotateSpeed = 45.0f;
    glow->transform()->SetLocalRotation(engine::math::Euler(10, 20, 0));
    auto* follower = SceneObject::Create("Backdrop")->AddComponent<LookAt>();
    follower->lookAtTarget = target;
    engine.Step(60);
    // 2 degrees a frame about −z: a third of a turn in one second.
    EXPECT_NEAR(engine::math::EulerAngles(spinner->transform()->localRotation()).z, 240.0f, 0.01f);
    // The screen image turns per second about its own z, keeping its other angles.
    const Vector3 glowAngles = engine::math::EulerAngles(glow->transform()->localRotation());
    EXPECT_NEAR(glowAngles.x, 10.0f, 0.01f);
    EXPECT_NEAR(glowAngles.y, 20.0f, 0.01f);
    EXPECT_NEAR(glowAngles.z, 45.0f, 0.05f);
    // The follower keeps x and y of its target and stands 23 units further along z (3 + 23 = 26),
    // looking back at it along -z.
    EXPECT_EQ(follower->transform()->position(), Vector3(1, 2, 26));
    const Vector3 facing = follower->transform()->forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-5f);
    // The follower still refers to the destroyed target, so the frames after this check that it
    // holds its last place.
    engine::Destroy(target);
    engine.Step();
    engine.Step(10);
    EXPECT_EQ(follower->transform()->position(), Vector3(1, 2, 26));
}
