#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/vehicles/Paddle.h"
#include "game/vehicles/RowingBoat.h"
#include "game/vehicles/SailBoat.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::Vector3;

namespace {
float Angle(const engine::Quaternion& a, const engine::Quaternion& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}
}  // namespace

// With the throttle held, each stroke pushes during its pull only: the speed rises in pulses about
// 1.25 s apart, holds between them, and never passes the top.
TEST_F(DrivingWorld, RowingBoatSurgesOncePerStrokeAndHoldsBetween) {
    auto* boat = static_cast<RowingBoat*>(Spawn("RowingBoat", VehicleType::Rowingboat));
    ASSERT_EQ(boat->paddles.size(), 4u);
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    std::vector<int> strokeStarts;
    float previous = boat->Speed;
    float prevT = 0.0f;
    bool sawHoldAfterPull = false;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        engine->Step();
        const float t = boat->paddles.front()->T;
        if (t < prevT) strokeStarts.push_back(frame);  // back to the catch
        const bool pushing = t > 0.0f && t < 1.0f;
        if (!pushing) {
            EXPECT_LE(boat->Speed, previous + 1e-4f) << "frame " << frame << ": only the pull pushes";
            if (frame > 0 && prevT >= 1.0f) sawHoldAfterPull = sawHoldAfterPull || std::fabs(boat->Speed - previous) < 1e-4f;
        }
        EXPECT_LE(boat->Speed, boat->rowing.maxSpeed + 1e-4f);
        previous = boat->Speed;
        prevT = t;
    }
    ASSERT_GE(strokeStarts.size(), 3u);
    for (std::size_t i = 1; i < strokeStarts.size(); ++i) EXPECT_NEAR(strokeStarts[i] - strokeStarts[i - 1], 75, 2);
    EXPECT_TRUE(sawHoldAfterPull);
    EXPECT_GT(boat->Speed, 20.0f);

    // Released: a stroke past the catch finishes, one short of it waits, and the boat coasts down
    // at 40 per second to its crawl, less what a waiting oar's pull still adds.
    driver->held = false;
    engine->Step(120);
    const float waiting = boat->paddles.front()->T;
    EXPECT_LE(waiting, boat->paddles.front()->settings.catchPoint);
    engine->Step(30);
    EXPECT_FLOAT_EQ(boat->paddles.front()->T, waiting);
    EXPECT_LT(boat->Speed, 1.0f);
}

// The two oars of a bench sweep mirror images of each other around their rest poses; an oar
// switched off mid-stroke and on again keeps the rest it had, not the pose it was caught in.
TEST_F(DrivingWorld, OarsSweepMirroredAndKeepTheirRestPose) {
    auto* boat = static_cast<RowingBoat*>(Spawn("RowingBoat", VehicleType::Rowingboat));
    Paddle* left = boat->paddles[0].Get();
    Paddle* right = boat->paddles[1].Get();
    ASSERT_EQ(left->direction, -right->direction);
    const engine::Quaternion leftRest = left->transform()->localRotation();
    const engine::Quaternion rightRest = right->transform()->localRotation();
    EXPECT_NEAR(Angle(left->startRotation, left->endRotation), 90.0f, 0.01f);
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    engine->Step(25);
    EXPECT_FLOAT_EQ(left->T, right->T);
    const float leftYaw = engine::math::DeltaAngle(0.0f, engine::math::EulerAngles(glm::inverse(leftRest) * left->transform()->localRotation()).y);
    const float rightYaw = engine::math::DeltaAngle(0.0f, engine::math::EulerAngles(glm::inverse(rightRest) * right->transform()->localRotation()).y);
    EXPECT_GT(std::fabs(leftYaw), 1.0f);
    EXPECT_NEAR(leftYaw, -rightYaw, 1e-3f);

    const engine::Quaternion start = left->startRotation;
    const engine::Quaternion end = left->endRotation;
    boat->sceneObject()->SetActive(false);
    boat->sceneObject()->SetActive(true);
    EXPECT_LT(Angle(left->startRotation, start), 1e-3f);
    EXPECT_LT(Angle(left->endRotation, end), 1e-3f);
}

// The sails bend with Speed / maxSpeed, past 1 under a boost; each placed sail gets its own
// material that stops its idle flutter.
TEST_F(DrivingWorld, SailBendsWithSpeed) {
    auto* boat = static_cast<SailBoat*>(Spawn("SailBoat", VehicleType::SailBoat));
    FillSlots(boat, "SailBoatPart");
    engine->Step(40);
    ASSERT_EQ(boat->sailMaterials.size(), boat->vehicleItemPositions.size());
    EXPECT_NE(boat->sailMaterials[0], boat->sailMaterials[1]);
    for (const auto& m : boat->sailMaterials) EXPECT_EQ(m->GetFloat("_ShouldAnimateOnGround"), 0.0f);
    struct Case { float speed; float boost; float bend; };
    for (const Case c : {Case{2, 0, 2.0f / 32}, Case{16, 0, 0.5f}, Case{32, 0, 1.0f}, Case{32, 8, 40.0f / 32}}) {
        SCOPED_TRACE(c.speed + c.boost);
        boat->Speed = c.speed;
        boat->speedBoost = c.boost;
        boat->timeSpeedBoostWasApplied = static_cast<float>(engine::Time::time);
        driver->held = false;
        boat->driving.speedAcc = 0.0f;  // hold the speed for the one step
        engine->Step();
        EXPECT_NEAR(boat->sailBendFactor, c.bend, 1e-4f);
        EXPECT_NEAR(boat->sailPivot->transform()->localPosition().z, boat->sailPivotStartPos.z - c.bend, 1e-4f);
        const Vector3 pivot = boat->sailPivot->transform()->position();
        for (const auto& m : boat->sailMaterials) {
            EXPECT_NEAR(m->GetFloat("_SailX"), c.bend, 1e-4f);
            EXPECT_NEAR(m->GetFloat("_SailZ"), c.bend, 1e-4f);
            EXPECT_NEAR(m->GetVector("_SailPos").z, pivot.z, 1e-4f);
        }
    }
}

// The assembly area's water strip is where the boats are parked: it must carry them.
TEST_F(DrivingWorld, BoatsFloatOnTheAreasWaterStrip) {
    for (engine::SceneObject* root : engine->Roots())
        if (root->name == "Road") engine::Destroy(root);
    engine::SceneObject* area = engine::InstantiateByName("templates/course/AssembleArea");
    area->transform()->SetPosition(Vector3(0, 0, 500));
    for (const char* kind : {"RowingBoat", "SailBoat"}) {
        SCOPED_TRACE(kind);
        Vehicle* v = Spawn(kind, std::string(kind) == "SailBoat" ? VehicleType::SailBoat : VehicleType::Rowingboat,
                           Vector3(2, 0, 500 + 24 + 6));
        const float rest = v->transform()->position().y;
        engine->Step(120);
        EXPECT_NEAR(v->transform()->position().y, rest, 0.05f);
        EXPECT_TRUE(v->isOnGround);
        engine::Destroy(v->sceneObject());
        engine->Step();
    }
}
