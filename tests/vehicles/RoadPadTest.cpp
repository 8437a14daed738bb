/*
 * Checks what speed pads, slow-down pads and speed rings do to a vehicle, and how their colours
 * react. Pads are built by hand as a root with one surface below it, and the pad component goes on
 * the root and finds its surface by tag. Some tests drive a car over the pad by stepping the
 * engine, others call `Hit` directly to count exact boosts. A boost is read from the vehicle's
 * `speedBoost`, while a slow-down shows only in the distance covered per step.
 */
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/SceneObjectHelper.h"
#include "game/course/SlowDownObstacle.h"
#include "game/course/SpeedPad.h"
#include "game/course/SpeedRing.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Red is kept low at 0.2, so a flash stands out as a high red value.
const engine::Color kPadColor{0.2f, 0.6f, 0.9f, 1.0f};

/// A pad root at z with one surface (tagged unless told otherwise) spanning the road, 6 long.
SceneObject* PadObject(float z, bool tagged = true) {
    SceneObject* root = SceneObject::Create("Pad");
    root->transform()->SetPosition(Vector3(0, 0, z));
    SceneObject* surface = SceneObject::Create("Surface");
    surface->transform()->SetParent(root->transform(), false);
    surface->transform()->SetLocalScale(Vector3(30, 0.06f, 6));
    if (tagged) surface->tag = "MovingPlatformPad";
    auto* renderer = surface->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("PadShared");
    material->SetColor(kPadColor);
    renderer->SetSharedMaterial(material);
    // The size is multiplied by the surface's scale: 8 * 0.06 makes the box 0.48 high, reaching
    // 0.24 above the road although the visible surface is thin. Along the road it covers z - 3 to
    // z + 3.
    surface->AddComponent<engine::BoxCollider>()->size = Vector3(1, 8, 1);
    // A trigger reports the contact without blocking the vehicle.
    surface->GetComponent<engine::BoxCollider>()->isTrigger = true;
    return root;
}

// Asks the renderer for its present material instead of keeping the one made in `PadObject`, so a
// colour shown through a replacement material is seen too.
engine::Color SurfaceColor(SceneObject* pad) {
    return pad->transform()->GetChild(0)->sceneObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
}

}  // namespace

// The result has one entry per tagged direct child, even where the component is absent: A gives
// its renderer and C a null, so callers must check each entry. B fails on its tag, and Deep is
// skipped because it is a grandchild.
TEST(SceneObjectHelperTest, FindsOnlyDirectTaggedChildrenInOrderWithEmptyEntries) {
    engine::Engine engine;
    SceneObject* root = SceneObject::Create("Root");
    auto child = [&](const char* name, const char* tag, engine::Transform* parent, bool renderer) {
        SceneObject* o = SceneObject::Create(name);
        o->tag = tag;
        o->transform()->SetParent(parent, false);
        if (renderer) o->AddComponent<engine::MeshRenderer>();
        return o;
    };
    SceneObject* a = child("A", "MovingPlatformPad", root->transform(), true);
    child("B", "Untagged", root->transform(), true);
    child("C", "MovingPlatformPad", root->transform(), false);
    child("Deep", "MovingPlatformPad", a->transform(), true);
    const auto found = SceneObjectHelper::FindComponentsInChildWithTag<engine::MeshRenderer>(root, "MovingPlatformPad");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(found[1], nullptr);
}

TEST_F(DrivingWorld, ASpeedPadBoostsEveryStepOfContactFlashesAndEasesBack) {
    SceneObject* padObject = PadObject(10);
    SceneObject* otherObject = PadObject(-15);  // behind the start, never touched
    auto* pad = padObject->AddComponent<SpeedPad>();
    otherObject->AddComponent<SpeedPad>();
    EXPECT_EQ(pad->speed, 0.0f) << "the arrows start still";
    // One step only begins the easing towards the resting speed of 1, which the end of the test
    // checks.
    engine->Step();
    EXPECT_GT(pad->speed, 0.0f);
    EXPECT_LT(pad->speed, 1.0f);

    Vehicle* v = Spawn("Car", VehicleType::Car);
    v->Speed = 32.0f;
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    float peak = 0.0f;
    bool flashed = false;
    int contacts = 0;
    while (v->transform()->position().z < 16.0f) {
        const float before = v->speedBoost;
        engine->Step();
        // A rise in the boost marks a step of contact. The number of contacts depends on the car's
        // speed, so the expected peak is worked out from the count: 10 contacts give 15, and 20
        // reach the cap of 30.
        if (v->speedBoost > before) ++contacts;
        peak = std::max(peak, v->speedBoost);
        // The flash fades again, so having seen it once is remembered.
        flashed = flashed || SurfaceColor(padObject).r > 0.9f;
    }
    EXPECT_GT(contacts, 3);
    EXPECT_NEAR(peak, std::min(30.0f, 1.5f * static_cast<float>(contacts)), 1e-3f) << "1.5 per step, capped at 30";
    EXPECT_TRUE(flashed);
    EXPECT_EQ(SurfaceColor(otherObject), kPadColor) << "the other pad has its own material";
    EXPECT_GT(v->Speed, 32.0f);

    driver->held = true;
    engine->Step(120);  // past the hold, the boost drains
    EXPECT_EQ(v->speedBoost, 0.0f);
    EXPECT_NEAR(v->Speed, 32.0f, 1e-3f);
    const engine::Color rest = SurfaceColor(padObject);
    EXPECT_NEAR(rest.r, kPadColor.r, 1e-3f);
    EXPECT_NEAR(rest.b, kPadColor.b, 1e-3f);
    EXPECT_NEAR(pad->speed, 1.0f, 1e-3f);
}

TEST_F(DrivingWorld, ASlowDownPadScalesTheStepsByItsFrictionInsteadOfTheRoads) {
    SceneObject* padObject = PadObject(20);
    auto* slow = padObject->AddComponent<SlowDownObstacle>();
    slow->friction = 0.45f;
    Vehicle* v = Spawn("Car", VehicleType::Car);
    v->Speed = 32.0f;
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    float roadStep = 0.0f, padStep = 0.0f;
    bool sawPad = false;
    // The pad covers z 17 to 23. Stopping at 22 means the last `padStep` is measured on it, while
    // `roadStep` comes from well before it.
    for (int i = 0; i < 200 && v->transform()->position().z < 22.0f; ++i) {
        const float z = v->transform()->position().z;
        engine->Step();
        const float step = v->transform()->position().z - z;
        if (v->currentSlowDownObstacle) {
            sawPad = true;
            padStep = step;
        } else if (z < 10.0f) {
            roadStep = step;
        }
    }
    ASSERT_TRUE(sawPad);
    EXPECT_NEAR(v->Speed, 32.0f, 1e-3f) << "the pad takes grip, not speed";
    // The road gives 32 / 60 * 0.9 = 0.48 a step and the pad 0.24. If the two frictions were
    // multiplied the step would be 0.216, just outside the tolerance, so this tells replacing from
    // stacking.
    EXPECT_NEAR(roadStep, 32.0f / 60.0f * 0.9f, 0.02f);
    EXPECT_NEAR(padStep, 32.0f / 60.0f * 0.45f, 0.02f);
}

TEST_F(DrivingWorld, ARingBoostsLessThanAPadAndItsFlashEasesFaster) {
    SceneObject* ringObject = SceneObject::Create("Ring");
    auto* renderer = ringObject->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("RingShared");
    material->SetColor(engine::Color(0.4f, 0.3f, 0.2f, 0.5f));
    renderer->SetSharedMaterial(material);
    auto* ring = ringObject->AddComponent<SpeedRing>();
    ring->ringSpriteRenderer = renderer;
    // Run by hand once the renderer is assigned, so that it finds the renderer in place.
    ring->Awake();
    Vehicle* v = Spawn("Car", VehicleType::Car);
    ring->Hit(v);
    ring->Hit(v);
    // Two hits at 1.2 each, against 1.5 for a pad.
    EXPECT_FLOAT_EQ(v->speedBoost, 2.4f);
    const engine::Color flash = renderer->sharedMaterial()->color();
    // The flash doubles the colour: red goes from 0.4 to 0.8 and alpha from 0.5 to 1. It must show
    // on a material of the ring's own, because `material` is checked below to be unchanged.
    EXPECT_FLOAT_EQ(flash.r, 0.8f);
    EXPECT_FLOAT_EQ(flash.a, 1.0f);
    EXPECT_EQ(material->color(), engine::Color(0.4f, 0.3f, 0.2f, 0.5f)) << "the shared material stays";
    engine->Step(30);
    EXPECT_NEAR(renderer->sharedMaterial()->color().r, 0.4f, 1e-3f);
}

// `Hit` is called directly, so the missing tag alone is what keeps the boost at zero and the
// colour unchanged.
TEST_F(DrivingWorld, APadWithoutATaggedSurfaceDoesNothing) {
    SceneObject* padObject = PadObject(10, false);
    auto* pad = padObject->AddComponent<SpeedPad>();
    auto* slow = PadObject(30, false)->AddComponent<SlowDownObstacle>();
    Vehicle* v = Spawn("Car", VehicleType::Car);
    pad->Hit(v);
    slow->Hit(v);
    engine->Step();
    EXPECT_EQ(v->speedBoost, 0.0f);
    EXPECT_EQ(SurfaceColor(padObject), kPadColor);
    EXPECT_EQ(pad->surfaces.material(), nullptr);
}

TEST_F(DrivingWorld, WithReducedMotionPadsAndRingsBoostWithoutAFlash) {
    using OstraModules::Accessibility::AccessibilitySettings;
    // The setting is static and would outlast this test, so the last line switches it off again.
    // The checks use EXPECT, which carries on after a failure, so that line is still reached.
    AccessibilitySettings::SetReduceMotion(true);
    SceneObject* padObject = PadObject(10);
    auto* pad = padObject->AddComponent<SpeedPad>();
    SceneObject* ringObject = SceneObject::Create("Ring");
    auto* renderer = ringObject->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("RingShared"));
    renderer->sharedMaterial()->SetColor(engine::Color(0.4f, 0.3f, 0.2f, 0.5f));
    auto* ring = ringObject->AddComponent<SpeedRing>();
    ring->ringSpriteRenderer = renderer;
    ring->Awake();
    Vehicle* v = Spawn("Car", VehicleType::Car);
    pad->Hit(v);
    ring->Hit(v);
    EXPECT_FLOAT_EQ(v->speedBoost, 1.5f + 1.2f) << "the boosts are the same";
    EXPECT_EQ(SurfaceColor(padObject), kPadColor);
    EXPECT_EQ(renderer->sharedMaterial()->color(), engine::Color(0.4f, 0.3f, 0.2f, 0.5f));
    // No step has run since the pad was made, so `Hit` itself lifts the arrow speed above its
    // resting value of 1.
    EXPECT_GT(pad->speed, 1.0f) << "the arrows still race";
    AccessibilitySettings::SetReduceMotion(false);
}
